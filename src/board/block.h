#pragma once

#include <vector>

#include "board/block_interface.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"

// A block of one to three hits standing on a cell; at most one hit per session event.
class Block : public host::Cloneable<Block, BlockInterface> {
public:
    int level = 1;
    // Art by level: level n shows entry n - 1.
    std::vector<host::Sprite> sprites;
    // The sprite renderer of its own object (none on a bare template).
    host::Ref<host::SpriteRenderer> sr;
    // Index into sprites of the art shown now; -1 before the block has shown any.
    int shownSprite = -1;
    // The session event in which the block was made or last hit.
    int eventCountBorn = 0;

    // Takes the cell out of the gravity flow and shows the art of `level`.
    void Initialize();
    void BlockCrush() override;
    bool CanBeCrushedByNearSlot() override { return true; }

private:
    void ShowSprite();
    // Starts the block's own "BlockCrush" clip, when it has an animation.
    void PlayCrushClip();
};
