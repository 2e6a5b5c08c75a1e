/** The funnel's bars: the width against the first stage, each bar 12 % fainter than the one before it. */
export function funnelBars<S extends { count: number }>(stages: readonly S[]): Array<S & { width: number; opacity: number }> {
  const first = stages[0]?.count ?? 0;
  return stages.map((stage, index) => ({
    ...stage,
    width: first === 0 ? 0 : Math.round((stage.count / first) * 100),
    // Kept visible however long the funnel is.
    opacity: Math.max(0.1, Math.round((1 - 0.12 * index) * 100) / 100),
  }));
}

/** The leads-per-column bars, against the largest column (at least 1). */
export function columnBars<E extends { total: number }>(entries: readonly E[]): Array<E & { width: number }> {
  const largest = Math.max(1, ...entries.map((entry) => entry.total));
  return entries.map((entry) => ({ ...entry, width: Math.round((entry.total / largest) * 100) }));
}

const words = (name: string) => name.trim().split(/\s+/).filter(Boolean);

export const firstName = (name: string) => words(name)[0] ?? "";

/** "dd/mm" from a "yyyy-mm-dd" day. */
export const dayMonth = (day: string) => {
  const [, month, date] = day.split("-");
  return month && date ? `${date}/${month}` : day;
};

/** A count grouped in the user's language. */
export const formatCount = (value: number, language: string) => new Intl.NumberFormat(language).format(value);

/** A rate in the user's language followed by "%", "—" without one. */
export const formatRate = (rate: number | null, language: string) =>
  rate === null ? "—" : `${new Intl.NumberFormat(language, { maximumFractionDigits: 1 }).format(rate)}%`;
