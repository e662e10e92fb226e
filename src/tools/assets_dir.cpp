#include "tools/assets_dir.h"

std::filesystem::path DefaultAssetsDir() { return CHIPFALL_SOURCE_DATA_DIR; }
