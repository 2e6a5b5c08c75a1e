/** The page's own ordering clock: milliseconds, strictly increasing within a tab. */
export class SequenceClock {
  private last = 0;

  constructor(private readonly now: () => number = Date.now) {}

  next(): number {
    const t = this.now();
    this.last = t > this.last ? t : this.last + 1;
    return this.last;
  }

  raiseTo(value: number): void {
    if (Number.isFinite(value) && value > this.last) this.last = value;
  }

  get value(): number {
    return this.last;
  }
}
