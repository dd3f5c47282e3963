// The test suites' common headers on top of the engine's (see Common.h).
#pragma once

#include "Common.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTransform>
