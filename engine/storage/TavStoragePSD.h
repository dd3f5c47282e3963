#pragma once
// Raw interleaved channel bytes of layered documents, brushes and patterns turned into working
// storages. Every length is checked against the bytes handed in: these bytes come from files.

#include "engine/storage/TavPSDStorageConfiguration.h"
#include "engine/storage/TavStorageResult.h"
#include "platform/TavError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariantMap>

#include <optional>

class TavStoragePSD {
public:
    // Converts bytes described by the configuration. A reduction writes the reduced size back
    // into it. The bytes are never changed.
    static TavStorageResult createWithBytesPSDStorageConfiguration(QByteArrayView bytes,
                                                                   TavPSDStorageConfiguration& configuration);
    static TavStorageResult createWithRawBytesSrcFormatSizeBytesPerRowChannelsMoveToVRamForce32RGBABrushPatternMaxSize(
        QByteArrayView bytes, int64_t srcFormat, TavSize size, int32_t bytesPerRow, int32_t channels, bool moveToVRam,
        bool force32RGBA, bool brushPattern, int32_t maxSize);

    // The RGBA storage of one layer's or mask's bytes as a layered-document reader describes them,
    // named "PSD <width>x<height>".
    static TavStorageResult storageFromDictPSD(const QVariantMap& dictionary, const QByteArray& data);

    struct DataResult {
        QByteArray data;
        std::optional<TavError> error;
    };
    // A layer data file's contents; only files inside this instance's temporary folder are read.
    static DataResult readPSDDataFromPath(const QString& path);
};
