#pragma once
// The two sizes of the themed controls: fonts, knobs and bars follow it.

enum class TLControlSize { Regular, Small };
