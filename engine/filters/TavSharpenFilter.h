#pragma once
// The sharpen filter's parameter ("strength"). Until the filter kernels are wired it records the
// buffers it is applied to and leaves their pixels alone.

#include "engine/filters/TavFilterable.h"

#include <QList>

class TavSharpenFilter : public TavFilterable {
public:
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Sharpen"); }
    void applyFilterToTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer) override { m_appliedBuffers.append(buffer); }
    const QList<std::shared_ptr<TavTiledBuffer>>& appliedBuffers() const { return m_appliedBuffers; }

protected:
    TavSharpenFilter() = default;
    void buildProperties() override;

private:
    QList<std::shared_ptr<TavTiledBuffer>> m_appliedBuffers;
};
