// A column's cached pages when its caller hands a new first page (the list
// view passes the board answer's, which changes on every edit of one of those
// cards). Replacing every page with it would drop the rows loaded past it and
// fetch them all again; the page replaces only the head, and the cards held
// past its last card stay after it.
import type { BoardCardEntry, ColumnCardPage, ColumnPages } from "./board-types";

const placementOf = (entry: BoardCardEntry) => String(entry.card_pivot_id ?? entry.client_key ?? entry.card_id);

/**
 * The held pages with `page` as their first. Only the first page is left (and
 * the rest fetched again) when the page says the column ends, when nothing
 * past it was loaded, when it shares no card with what is held (nowhere to
 * place the rest), or when a held card before its last one is missing from
 * it: deleted, moved away or pushed down by a card moved up, which only a
 * fetch tells apart.
 */
export function withFirstPage(held: ColumnPages | undefined, page: ColumnCardPage): ColumnPages {
  const alone: ColumnPages = { pages: [page], pageParams: [1] };
  if (!held || held.pages.length < 2 || !page.hasMore) return alone;
  const listed = new Set(page.cards.map(placementOf));
  const flat = held.pages.flatMap((p) => p.cards);
  const heldAt = new Map(flat.map((e, i) => [placementOf(e), i]));
  let from = -1;
  for (let i = page.cards.length - 1; i >= 0 && from < 0; i--) from = heldAt.get(placementOf(page.cards[i]!)) ?? -1;
  if (from < 0 || flat.slice(0, from).some((e) => !listed.has(placementOf(e)))) return alone;
  const past = new Set(flat.slice(from + 1).map(placementOf).filter((id) => !listed.has(id)));
  // cards the new first page pushed out of the old one lead the second page
  const spilled = held.pages[0]!.cards.filter((e) => past.has(placementOf(e)));
  const rest = held.pages.slice(1).map((p, i) => ({ ...p, cards: [...(i === 0 ? spilled : []), ...p.cards.filter((e) => past.has(placementOf(e)))] }));
  return { pages: [page, ...rest], pageParams: held.pageParams };
}
