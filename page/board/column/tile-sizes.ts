// A long column places the tiles it has not drawn yet by a guessed height.
// Tiles of one board show the same fields, so the mean of the tiles drawn so
// far is a far better guess than a fixed one: with it, a tile mounted as the
// column scrolls rarely moves the tiles after it, nor the scroll position.

/** The heights of a column's drawn tiles, by tile key, and their mean as the guess for the others. */
export class TileSizes {
  private readonly sizes = new Map<string | number | bigint, number>();
  private total = 0;

  constructor(private readonly fallback: number) {}

  /** Notes a tile's measured height; a tile measured again replaces its earlier height. */
  note(key: string | number | bigint, size: number): void {
    if (!(size > 0)) return;
    this.total += size - (this.sizes.get(key) ?? 0);
    this.sizes.set(key, size);
  }

  /** The mean height of the tiles noted, whole pixels; the fallback before any. */
  estimate(): number {
    return this.sizes.size === 0 ? this.fallback : Math.round(this.total / this.sizes.size);
  }
}
