#pragma once
// The image resource blocks of a written Photoshop document: resolution (1005), layer state
// (1024), selected layers (1069) and colour profile (1039). Each is "8BIM", its id, an empty
// name, the data length, the data and a zero pad byte when that length is odd.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVDocumentBlockWriter.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

// The frame shared by every resource block; a subclass gives the id and the data.
class QVImageResourceWriter : public QVDocumentBlockWriter {
public:
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override;

protected:
    virtual uint16_t resourceId() const = 0;
    // The data's length, without the pad byte.
    virtual uint32_t dataLength() const = 0;
    virtual void writeDataToStream(TavOutputStream& stream) = 0;
    void writeSignatureAndIdToStream(TavOutputStream& stream) const;
    void writeDataPaddingToStream(TavOutputStream& stream) const;
};

class QVResolutionInformationWriter final : public QVImageResourceWriter {
public:
    static constexpr uint16_t kResourceId = 1005;
    static std::shared_ptr<QVResolutionInformationWriter> createWithResolution(int32_t resolution);
    int32_t resolution() const { return m_resolution; }

protected:
    uint16_t resourceId() const override { return kResourceId; }
    uint32_t dataLength() const override { return 16; }
    void writeDataToStream(TavOutputStream& stream) override;

private:
    explicit QVResolutionInformationWriter(int32_t resolution) : m_resolution(resolution) {}
    int32_t m_resolution;
};

class QVLayerStateInformationWriter final : public QVImageResourceWriter {
public:
    static constexpr uint16_t kResourceId = 1024;
    static std::shared_ptr<QVLayerStateInformationWriter> create();

protected:
    uint16_t resourceId() const override { return kResourceId; }
    uint32_t dataLength() const override { return 2; }
    void writeDataToStream(TavOutputStream& stream) override;
};

class QVSelectionsWriter final : public QVImageResourceWriter {
public:
    static constexpr uint16_t kResourceId = 1069;
    // Keeps the identifiers of the selected layers, in the layers' order.
    static std::shared_ptr<QVSelectionsWriter> createWithLayers(const QList<QVRLEOptimizedLayer>& layers);
    const QList<uint32_t>& selections() const { return m_selections; }

    void writeBlockToStream(TavOutputStream& stream) override;
    void skipWritingNameInOutputStream(TavOutputStream& stream) const;
    void writeLengthOfIdentifiersDataToStream(TavOutputStream& stream) const;
    void writeCountOfIdentifiersToStream(TavOutputStream& stream) const;
    void writeIdentifiersToStream(TavOutputStream& stream) const;

protected:
    uint16_t resourceId() const override { return kResourceId; }
    uint32_t dataLength() const override;
    void writeDataToStream(TavOutputStream& stream) override;

private:
    explicit QVSelectionsWriter(QList<uint32_t> selections) : m_selections(std::move(selections)) {}
    QList<uint32_t> m_selections;
};

class QVColorProfileWriter final : public QVImageResourceWriter {
public:
    static constexpr uint16_t kResourceId = 1039;
    static std::shared_ptr<QVColorProfileWriter> createWithColorProfile(const QByteArray& colorProfile);

protected:
    uint16_t resourceId() const override { return kResourceId; }
    uint32_t dataLength() const override { return uint32_t(m_colorProfile.size()); }
    void writeDataToStream(TavOutputStream& stream) override { stream.write(m_colorProfile); }

private:
    explicit QVColorProfileWriter(QByteArray colorProfile) : m_colorProfile(std::move(colorProfile)) {}
    QByteArray m_colorProfile;
};
