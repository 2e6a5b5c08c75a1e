// The view tabs of an environment: which exist, which is active, and how a
// change of tab carries the board's and the list's filters out and back in.

export type ViewTab = "board" | "list" | "calendar" | "charts" | "whatsapp";

export interface ViewTabSpec {
  tab: ViewTab;
  viewId: number;
  labelKey: string;
  label: string;
  segment: string;
}

export const VIEW_TABS: readonly ViewTabSpec[] = [
  { tab: "board", viewId: 1, labelKey: "Opportunities", label: "Oportunidades", segment: "k" },
  { tab: "list", viewId: 2, labelKey: "List", label: "Lista", segment: "list" },
  { tab: "calendar", viewId: 3, labelKey: "Calendar", label: "Calendário", segment: "calendar" },
  { tab: "charts", viewId: 4, labelKey: "charts_text", label: "Gráficos", segment: "graphics" },
  { tab: "whatsapp", viewId: 5, labelKey: "whatsapp_text", label: "WhatsApp", segment: "whatsapp" },
];

/** The tabs shown: the board always, the list, calendar and charts when the loaded view rows hold them, WhatsApp when a number is tied. */
export function visibleTabs(viewIds: readonly unknown[] | undefined, whatsappTied: boolean): ViewTabSpec[] {
  return VIEW_TABS.filter((spec) => {
    if (spec.tab === "board") return true;
    if (spec.tab === "whatsapp") return whatsappTied;
    return viewIds !== undefined && viewIds.includes(spec.viewId);
  });
}

/** The first tab, in table order, whose segment the path contains; the board when none does. */
export function activeTab(pathname: string): ViewTab {
  const parts = pathname.split("/");
  // Segments are compared whole: "/k" must not match inside another word.
  return VIEW_TABS.find((spec) => parts.includes(spec.segment))?.tab ?? "board";
}

const PREFIX: Partial<Record<ViewTab, string>> = { board: "board_", list: "listkanban_" };

/** The session-storage key of a view's remembered filters in an environment. */
export function filterMemoryKey(prefix: string, environmentUuid: string | null | undefined): string {
  return `view-filters:${prefix}${environmentUuid || "unknown"}`;
}

/** Stores a view's parameters as an object of names and values. */
export function writeFilterMemory(storage: Storage, key: string, entries: Array<[string, string]>): void {
  try {
    storage.setItem(key, JSON.stringify(Object.fromEntries(entries)));
  } catch {
    // A full or refused storage only loses the memory.
  }
}

/** The stored parameters: an object of names and values (a list of name-value pairs is read too). */
export function readFilterMemory(storage: Storage, key: string): Array<[string, string]> {
  try {
    const value: unknown = JSON.parse(storage.getItem(key) ?? "null");
    const entries = Array.isArray(value) ? value : value !== null && typeof value === "object" ? Object.entries(value) : [];
    return entries.filter((entry): entry is [string, string] => Array.isArray(entry) && typeof entry[0] === "string" && typeof entry[1] === "string");
  } catch {
    return [];
  }
}

/**
 * The query of the tab being opened: the current tab's own filters are stored
 * and left behind, other parameters stay, and the target's stored filters come back.
 */
export function queryForTab(from: ViewTab, to: ViewTab, search: string, environmentUuid: string | null | undefined, storage: Storage): URLSearchParams {
  const current = new URLSearchParams(search);
  const fromPrefix = PREFIX[from];
  if (fromPrefix) {
    const own = [...current.entries()].filter(([name]) => name.startsWith(fromPrefix));
    writeFilterMemory(storage, filterMemoryKey(fromPrefix, environmentUuid), own);
  }
  const next = new URLSearchParams();
  for (const [name, value] of current.entries()) {
    // the calendar keeps its own record of its parameters when it closes
    if (!name.startsWith("board_") && !name.startsWith("listkanban_") && !name.startsWith("calendar_")) next.append(name, value);
  }
  const toPrefix = PREFIX[to];
  if (toPrefix) {
    for (const [name, value] of readFilterMemory(storage, filterMemoryKey(toPrefix, environmentUuid))) if (name.startsWith(toPrefix)) next.append(name, value);
  }
  return next;
}

/** The address of a tab of an environment with its query. */
export function tabAddress(companyUuid: string, environmentUuid: string, spec: ViewTabSpec, query: URLSearchParams): string {
  const text = query.toString();
  return `/c/${companyUuid}/e/${environmentUuid}/${spec.segment}${text ? `?${text}` : ""}`;
}
