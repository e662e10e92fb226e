/*
 * Splits the eight directions into x and y steps and turns steps back into directions.
 * SideHorizontal and SideVertical build on the two offset functions, so a change to the offsets
 * carries over to them. MirrorSide has its own table, which must agree with the offsets: mirroring
 * a side negates both of its steps.
 */
#include "core/utils.h"

int Utils::SideOffsetX(Side s) {
    switch (s) {
        case Side::Right:
        case Side::TopRight:
        case Side::BottomRight:
            return 1;
        case Side::Left:
        case Side::TopLeft:
        case Side::BottomLeft:
            return -1;
        default:
            return 0;
    }
}

int Utils::SideOffsetY(Side s) {
    switch (s) {
        case Side::Top:
        case Side::TopRight:
        case Side::TopLeft:
            return 1;
        case Side::Bottom:
        case Side::BottomRight:
        case Side::BottomLeft:
            return -1;
        default:
            return 0;
    }
}

Side Utils::MirrorSide(Side s) {
    switch (s) {
        case Side::Top: return Side::Bottom;
        case Side::Bottom: return Side::Top;
        case Side::Right: return Side::Left;
        case Side::Left: return Side::Right;
        case Side::TopRight: return Side::BottomLeft;
        case Side::TopLeft: return Side::BottomRight;
        case Side::BottomRight: return Side::TopLeft;
        case Side::BottomLeft: return Side::TopRight;
        default: return Side::Null;
    }
}

// TopRight has x step 1 and gives Right; Top has x step 0 and gives Null.
Side Utils::SideHorizontal(Side s) {
    switch (SideOffsetX(s)) {
        case 1: return Side::Right;
        case -1: return Side::Left;
        default: return Side::Null;
    }
}

// BottomLeft has y step -1 and gives Bottom; Left gives Null.
Side Utils::SideVertical(Side s) {
    switch (SideOffsetY(s)) {
        case 1: return Side::Top;
        case -1: return Side::Bottom;
        default: return Side::Null;
    }
}
