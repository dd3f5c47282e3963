#pragma once
// Told by the favourites list when a click has activated a favourite: the favourites button
// closes the list.

class TLFavToolsDelegate {
public:
    virtual ~TLFavToolsDelegate() = default;
    virtual void favToolChanged() = 0;
};
