#pragma once

#include "host/object.h"

// The frame behind the board: while a board folder exists it covers the board's cells with a
// margin, following the folder's place and scale; without a board it draws nothing. Where
// nothing draws (host::Scene::unseen), it does nothing.
class BoardFrame : public host::Cloneable<BoardFrame> {
public:
    // How far the frame reaches past the outermost cells, in cells.
    float outset = 0.16f;

protected:
    void OnAfterFrame() override;
};
