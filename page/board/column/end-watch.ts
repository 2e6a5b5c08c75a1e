// A long column watched at its end while cards come in (a busy public form
// fills it): the tiles of the new end are drawn with the cards that make it,
// not only once the body has scrolled there. Drawn at the scroll, they came
// a frame later, inside that frame's scroll event.
import { defaultRangeExtractor, type Range } from "@tanstack/react-virtual";

/**
 * Whether the body was at its end when last scrolled, and the tiles to draw:
 * the visible ones and their overscan, and at the end the last screenful of
 * the list as it is now too.
 */
export class EndWatch {
  private atEnd = false;
  /** The list's height when the body was last scrolled: where its end stood then. */
  private endBefore: number | undefined;

  /**
   * A scroll of the body to `offset`, its visible height `viewport`, the list
   * now `total` high. It counts as at the end when it reaches where the end
   * stood at the scroll before, less `slack`: cards that came in since grew
   * the list below it. The first one, which may be the list's mount in a body
   * already scrolled to its end, is measured against the list as it is.
   */
  scrolled(offset: number, viewport: number, total: number, slack: number): void {
    this.atEnd = viewport > 0 && total > viewport && offset + viewport >= (this.endBefore ?? total) - slack;
    this.endBefore = total;
  }

  /** The indexes to draw, in order. */
  indexes(range: Range): number[] {
    const shown = defaultRangeExtractor(range);
    if (!this.atEnd || range.count === 0) return shown;
    const screenful = range.endIndex - range.startIndex + 1 + range.overscan;
    const from = Math.max(range.count - screenful, shown.length > 0 ? shown[shown.length - 1]! + 1 : 0);
    for (let index = from; index < range.count; index++) shown.push(index);
    return shown;
  }
}
