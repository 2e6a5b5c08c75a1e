// Column widths of a column group: percentages that add up to 100.

/** The width each of `count` equal columns takes, written with full precision. */
export const equalWidth = (count: number) => `${100 / count}%`;

const widthOf = (width: unknown, count: number) => {
  const parsed = typeof width === "string" ? Number.parseFloat(width) : Number.NaN;
  return Number.isFinite(parsed) ? parsed : 100 / count;
};

/**
 * The widths a group's columns should have: unchanged when they add up to
 * 100, else the difference shared equally among them.
 */
export function balancedWidths(widths: readonly unknown[]): string[] {
  const numbers = widths.map((width) => widthOf(width, widths.length));
  const total = numbers.reduce((sum, width) => sum + width, 0);
  if (Math.abs(total - 100) < 0.01) return widths.map((width, index) => (typeof width === "string" ? width : `${numbers[index]}%`));
  const share = (100 - total) / numbers.length;
  return numbers.map((width) => `${width + share}%`);
}
