#pragma once
// The sizes of the themed controls: fonts, knobs, bars and faces follow it. Only the segmented
// controls have a face for the mini size; the others draw it as the regular one.

enum class TLControlSize { Regular, Small, Mini };
