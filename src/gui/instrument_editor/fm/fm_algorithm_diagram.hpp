#pragma once

class QColor;
class QGraphicsScene;

/// Draws how the four operators connect in an algorithm 0 to 7: four filled boxes, the
/// modulation and output lines, operator 1's feedback loop and the operator numbers.
/// Clears the scene first and sets its rectangle to the items' bounds afterwards.
void drawFMAlgorithmDiagram(QGraphicsScene& scene, int algorithm, const QColor& color);
