#include "platform/ui/Icon.h"

#include <QIconEngine>
#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/ui/Resource.h"
#include "platform/ui/qt/Icon.h"

struct HICON__ {
    const IconResource* res;
    QIcon icon;  // made on first use: pictures need the application object
};

namespace {

char s_module;  // its address is the resource module's handle

std::map<UINT, std::unique_ptr<HICON__>>& LoadedIcons() {
    static auto* icons = new std::map<UINT, std::unique_ptr<HICON__>>;
    return *icons;
}

// The resource's pictures, each drawn for its size. Asked for a square it
// has no picture of (a tray host's window of 22, say), it centres the
// largest picture that fits, unscaled, so that every pixel shows as drawn;
// only below its smallest picture does it shrink one. Sizes are the device's
// pixels: QIcon multiplies by the scale factor before it asks.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(const IconResource* res) : m_res(res) {}

    QIconEngine* clone() const override { return new DrawnIconEngine(m_res); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int i = 0; i < m_res->count; ++i) sizes.append(QSize(m_res->images[i].size, m_res->images[i].size));
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        const IconImage* image = PickIconImage(*m_res, side, IconFit::kLargestWithin);
        if (!image || side < 1) return QPixmap();
        QPixmap picture(image->xpm);
        if (image->size > side) picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (picture.size() == size) return picture;
        QPixmap out(size);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture);
        return out;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap pm = pixmap(QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)), mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), pm);
    }

private:
    const IconResource* m_res;
};

}  // namespace

HINSTANCE AfxGetResourceHandle() { return &s_module; }

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName) {
    uintptr_t name = reinterpret_cast<uintptr_t>(lpIconName);
    if (hInstance != AfxGetResourceHandle() || name == 0 || name > 0xFFFF) return nullptr;
    UINT id = static_cast<UINT>(name);
    auto& slot = LoadedIcons()[id];
    if (!slot) {
        const IconResource* res = FindIconResource(id);
        if (!res) {
            LoadedIcons().erase(id);
            return nullptr;
        }
        slot.reset(new HICON__{res, QIcon()});
    }
    return slot.get();
}

QIcon IconOf(HICON hIcon) {
    if (!hIcon) return QIcon();
    if (hIcon->icon.isNull()) hIcon->icon = QIcon(new DrawnIconEngine(hIcon->res));
    return hIcon->icon;
}

QPixmap IconPixmap(HICON hIcon, int size, qreal devicePixelRatio) {
    if (!hIcon) return QPixmap();
    const int pixels = qRound(size * devicePixelRatio);
    const IconImage* image = PickIconImage(*hIcon->res, pixels, IconFit::kShrinkLarger);
    if (!image) return QPixmap();
    QPixmap pixmap(image->xpm);
    if (image->size != pixels) pixmap = pixmap.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
