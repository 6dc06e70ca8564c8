/*
 * Measures how far two colours stand apart in brightness and picks readable text colours from
 * that. Everything rests on luminance: contrast compares two of them, blackOrWhiteOn compares two
 * contrasts, and readableOn steps a colour towards the winner until its contrast suffices.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace Zerudazer {

namespace {

qreal luminance(QColor colour)
{
    const auto linear
        = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

qreal contrast(QColor a, QColor b)
{
    const qreal first = luminance(a);
    const qreal second = luminance(b);
    // Larger over smaller, so the order of the arguments does not matter: white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor blackOrWhiteOn(QColor background)
{
    return contrast(Qt::white, background) > contrast(Qt::black, background) ? Qt::white
                                                                             : Qt::black;
}

QColor readableOn(QColor colour, QColor background)
{
    const QColor towards = blackOrWhiteOn(background);
    constexpr int Steps = 64;
    for (int step = 0; step < Steps; ++step) {
        const qreal t = qreal(step) / Steps;
        const QColor blend
            = QColor::fromRgbF(float(colour.redF() + t * (towards.redF() - colour.redF())),
                               float(colour.greenF() + t * (towards.greenF() - colour.greenF())),
                               float(colour.blueF() + t * (towards.blueF() - colour.blueF())));
        // Blended in 8 bits, as it is painted.
        const QColor painted(blend.rgb());
        if (contrast(painted, background) >= ReadableContrast)
            return painted;
    }
    // The last step blends only 63/64 of the way, so pure black or white is left to this line.
    return towards;
}

} // namespace Zerudazer
