// A view's picture: its size in points and what it draws, children included.

#include "engine/canvas/TavViewImage.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(TavViewImage, HoldsTheViewAndItsChildrenAtTheViewSize)
{
    // The sample points are given in points and multiplied by the image's scale, so they hit the
    // same spots at any pixel density. The child covers x 10 to 20, so x 15 must be blue, while x
    // 2 lies on the view's own red ground.
    QWidget view;
    view.resize(20, 10);
    view.setAutoFillBackground(true);
    QPalette red = view.palette();
    red.setColor(QPalette::Window, Qt::red);
    view.setPalette(red);
    QWidget child(&view);
    child.setGeometry(10, 0, 10, 10);
    child.setAutoFillBackground(true);
    QPalette blue = child.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    child.setPalette(blue);

    const TavBitmapImage image = exif::imageWithView(view);
    // Asserted, as pixels read from a null image would tell nothing.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.sizeInPoints(), QSizeF(20, 10));
    const double scale = image.scale();
    EXPECT_EQ(QColor(image.bitmap().pixel(int(2 * scale), int(5 * scale))), QColor(Qt::red));
    EXPECT_EQ(QColor(image.bitmap().pixel(int(15 * scale), int(5 * scale))), QColor(Qt::blue));
}
