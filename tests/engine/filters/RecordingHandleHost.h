/*
 * Stands in for the real handle host so that a test can look at, move and count the handles and
 * outlines a filter asks for. The add methods keep one shared pointer in the matching vector and
 * return another, so an object outlives the filter's use of it. remove() only sets a flag, which
 * live() reads, so removed objects keep their places and positions in the vectors stay valid.
 */
#pragma once
// A handle host for the filter tests, keeping what a filter's handle set hands out.

#include "engine/layers/TavHandleHost.h"

#include <algorithm>
#include <memory>
#include <vector>

// A handle host that keeps what it hands out: handles with their shapes, lines and ellipses.
class RecordingHandleHost : public TavHandleHost {
public:
    struct Handle : TavHandle {
        TavHandleShape shape = TavHandleShape::Dot;
        TavPoint at;
        bool removed = false;
        TavPoint location() const override { return at; }
        void setLocation(TavPoint location) override { at = location; }
        void setReceivesAllEvents(bool) override {}
        void setHidden(bool) override {}
        void remove() override { removed = true; }
    };
    struct Line : TavLineOutline {
        TavPoint start, end;
        bool removed = false;
        void setEndpoints(TavPoint s, TavPoint e) override { start = s, end = e; }
        void setHidden(bool) override {}
        void remove() override { removed = true; }
    };
    struct Ellipse : TavEllipseOutline {
        TavPoint center;
        TavSize semiAxes;
        double angle = 0;
        bool removed = false;
        void setEllipse(TavPoint c, TavSize s, double a) override { center = c, semiAxes = s, angle = a; }
        void setHidden(bool) override {}
        void remove() override { removed = true; }
    };
    // The delegate is ignored, so moving a handle notifies no one; a test that drags must call the
    // filter itself.
    std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>&) override
    {
        handles.push_back(std::make_shared<Handle>());
        handles.back()->shape = shape;
        return handles.back();
    }
    // emplace_back returns the stored pointer, which converts to the interface type and shares
    // ownership.
    std::shared_ptr<TavLineOutline> addLineOutline() override { return lines.emplace_back(std::make_shared<Line>()); }
    std::shared_ptr<TavEllipseOutline> addEllipseOutline() override { return ellipses.emplace_back(std::make_shared<Ellipse>()); }
    template <class T>
    static size_t live(const std::vector<std::shared_ptr<T>>& items)
    {
        return size_t(std::count_if(items.begin(), items.end(), [](const auto& item) { return !item->removed; }));
    }

    std::vector<std::shared_ptr<Handle>> handles;
    std::vector<std::shared_ptr<Line>> lines;
    std::vector<std::shared_ptr<Ellipse>> ellipses;
};
