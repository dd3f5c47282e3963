#pragma once
// The base of helper objects that belong to one document image and need to reach it. The image
// owns them; they keep only a weak reference back, so no cycle keeps the image alive, and they
// read a null image once it is gone.

#include <memory>

class TavImage3;

class TavImageElement {
public:
    // A new element of the class, bound to the image, with commonInit run. A subclass whose
    // constructor is not public names TavImageElement a friend.
    template<class Element = TavImageElement>
    static std::shared_ptr<Element> createWithImage(const std::shared_ptr<TavImage3>& image)
    {
        std::shared_ptr<Element> element(new Element());
        element->setImage(image);
        element->commonInit();
        return element;
    }
    virtual ~TavImageElement() = default;
    TavImageElement(const TavImageElement&) = delete;
    TavImageElement& operator=(const TavImageElement&) = delete;

    // Sets the element up once its image is known; nothing in the base.
    virtual void commonInit() {}
    // Releases what the element holds before the image lets go of it; nothing in the base.
    virtual void cleanup() {}

    std::shared_ptr<TavImage3> image() const { return m_image.lock(); }
    void setImage(const std::shared_ptr<TavImage3>& image) { m_image = image; }

protected:
    TavImageElement() = default;

private:
    std::weak_ptr<TavImage3> m_image;
};
