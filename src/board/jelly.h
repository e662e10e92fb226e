#pragma once

#include <string_view>
#include <vector>

#include "host/object.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"

// A jelly layer under a cell's chip: `level` hits clear it. It never hinders play.
class Jelly : public host::Cloneable<Jelly> {
public:
    // Hits still needed.
    int level = 1;
    // Art by level: level n shows entry n - 1.
    std::vector<host::Sprite> sprites;
    // The sprite renderer of its own object (none on a bare template).
    host::Ref<host::SpriteRenderer> sr;
    // Index into sprites of the art shown now; -1 before the jelly has shown any.
    int shownSprite = -1;

    // One hit: the last one removes the jelly. Every hit counts, several in one event too.
    void JellyCrush();

    bool ReceiveMessage(std::string_view message) override;

protected:
    void OnFirstFrame() override;

private:
    void ShowSprite();
};
