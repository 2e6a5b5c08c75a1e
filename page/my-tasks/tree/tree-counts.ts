// The counts of the tasks tree: four first pages of the inbox, and the two
// views derived from them, shown only when both counts they come from are known.
import type { InboxParams } from "../inbox/inbox-api";

type Request = Omit<InboxParams, "page">;

/** The inbox query's defaults, as the tree asks (no status filter: every open task). */
export function treeRequest(userId: number, companyId: number, extra: Partial<Request> = {}): Request {
  return {
    user_id: userId,
    enterprise_id: companyId,
    search: "",
    order: "asc",
    column: "priority",
    completed: "not_conclusion",
    filter_by: "all",
    environment_id: "",
    responsible: "",
    priority: "",
    status: "",
    ...extra,
  };
}

export const TREE_EXTRAS = {
  all: {},
  private: { private_tasks: "private" },
  overdue: { expired: "yes" },
  noDue: { upcoming: "no" },
} as const satisfies Record<string, Partial<Request>>;

export interface TreeCounts {
  all?: number;
  private?: number;
  public?: number;
  onTime?: number;
  overdue?: number;
  noDue?: number;
}

const known = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const minus = (a: unknown, b: unknown) => (known(a) && known(b) ? Math.max(0, a - b) : undefined);

export function treeCounts(read: { all?: unknown; private?: unknown; overdue?: unknown; noDue?: unknown }): TreeCounts {
  return {
    all: known(read.all) ? read.all : undefined,
    private: known(read.private) ? read.private : undefined,
    public: minus(read.all, read.private),
    onTime: minus(read.all, read.overdue),
    overdue: known(read.overdue) ? read.overdue : undefined,
    noDue: known(read.noDue) ? read.noDue : undefined,
  };
}

export type TreeRow = "all" | "private" | "public" | "onTime" | "overdue" | "noDue";

/** What each row writes into the address (null removes) and when it is the active one. */
export const TREE_ROWS: Record<TreeRow, { writes: Record<string, string | null>; active: (p: URLSearchParams) => boolean }> = {
  all: { writes: { inbox_private: null }, active: (p) => !p.has("inbox_private") },
  private: { writes: { inbox_private: "private" }, active: (p) => p.get("inbox_private") === "private" },
  public: { writes: { inbox_private: "public" }, active: (p) => p.get("inbox_private") === "public" },
  onTime: { writes: { expired: "no", upcoming: null }, active: (p) => p.get("expired") === "no" },
  overdue: { writes: { expired: "yes", upcoming: null }, active: (p) => p.get("expired") === "yes" },
  noDue: { writes: { upcoming: "no", expired: null }, active: (p) => p.get("upcoming") === "no" },
};

/** The list's address after choosing a row: the current parameters with the row's set or removed. */
export function treeTarget(companyPath: string, current: URLSearchParams, row: TreeRow): string {
  const next = new URLSearchParams(current);
  for (const [name, value] of Object.entries(TREE_ROWS[row].writes)) {
    if (value === null || value === "") next.delete(name);
    else next.set(name, value);
  }
  const query = next.toString();
  return `${companyPath}/my-tasks/list${query ? `?${query}` : ""}`;
}
