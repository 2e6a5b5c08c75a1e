// The addresses of task details: the board path with a task segment, the
// full-page routes, and the page family whose layout preference applies.
export const FULL_PAGE_SUFFIX = "/card";

const UUIDISH = "[^/?#]+";
const BOARD_TASK = new RegExp(`^(.*/e/${UUIDISH})/t/${UUIDISH}/k/?$`);
const TRAILING_TASK = new RegExp(`/t/${UUIDISH}/k/?$`);
const ENVIRONMENT_SEGMENT = /\/e\/[0-9a-fA-F-]{8,}/;

export const isFullPagePath = (path: string) => path.endsWith(FULL_PAGE_SUFFIX);

/** On a route inside an environment: an environment segment with a uuid. */
export const isEnvironmentPath = (path: string) => ENVIRONMENT_SEGMENT.test(path);

/** The board path without its task segment, or null when the path has none. */
export function boardPathWithoutTask(path: string): string | null {
  const match = BOARD_TASK.exec(path);
  return match ? `${match[1]}/k` : null;
}

/** A return path: `task_id` out of the query, a trailing task segment reduced to `/k`. */
export function returnPathOf(path: string, search: string): string {
  const params = new URLSearchParams(search);
  params.delete("task_id");
  const query = params.toString();
  return `${path.replace(TRAILING_TASK, "/k")}${query ? `?${query}` : ""}`;
}

export function fullPagePath(companyUuid: string, taskUuid: string, environmentUuid?: string | null): string {
  const environment = environmentUuid ? `/e/${encodeURIComponent(environmentUuid)}` : "";
  return `/c/${encodeURIComponent(companyUuid)}${environment}/t/${encodeURIComponent(taskUuid)}${FULL_PAGE_SUFFIX}`;
}

export type LayoutFamily = "my_calendar_style" | "my_tasks_style" | "my_notes_style" | "chats_style";

/** The page family of a path, whose company preference sets the layout off environments. */
export function layoutStyleKeyForPath(path: string): LayoutFamily {
  if (path.includes("/my-tasks/calendar")) return "my_calendar_style";
  if (path.includes("/my-tasks")) return "my_tasks_style";
  if (path.includes("/notes")) return "my_notes_style";
  if (path.includes("/chat")) return "chats_style";
  return "my_tasks_style";
}

/** Typing targets keep their arrow keys. */
export function isTypingTarget(target: EventTarget | null): boolean {
  const element = target as HTMLElement | null;
  if (!element || typeof element.tagName !== "string") return false;
  const tag = element.tagName.toLowerCase();
  return tag === "input" || tag === "textarea" || tag === "select" || element.isContentEditable === true || element.closest?.("[contenteditable=\"true\"]") != null;
}
