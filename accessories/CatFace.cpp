#include "accessories/CatFace.h"

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Text.h"

namespace {

void paintEye(platform::Graphics& g, int left, int top, int minute, const std::function<double()>& random)
{
    // Each random number is drawn as it is used, so the order of the four never changes.
    const double widthRandom = random();
    const double heightRandom = random();
    const QSize size = CatFace::eyeSize(minute, widthRandom, heightRandom);
    g.FillOval(left, top, size.width(), size.height());
}

}  // namespace

QSize CatFace::eyeSize(int minute, double widthRandom, double heightRandom)
{
    return QSize(platform::toInt32(15 + widthRandom * minute / 30),
                 platform::toInt32(19 + heightRandom * minute / 30));
}

void CatFace::paintEyes(platform::Graphics& g, int minute, const std::function<double()>& random)
{
    g.setForeColor(platform::RGB(0, 0, 0));
    paintEye(g, 60, 80, minute, random);
    paintEye(g, 136, 80, minute, random);
}

