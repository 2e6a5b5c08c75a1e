// The caller's task inbox as the service answers it, parsed once here.
import { apiClient } from "../../core/api";

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export interface InboxEntry {
  card: Record<string, unknown>;
  card_id: number;
  card_pivots_filtered: Record<string, unknown>[];
  path: string;
  due_date: string | null;
  priority: string | null;
  date_conclusion: string | null;
  progress: string | null;
  user_id: number | null;
  private: number;
  default_environment: number | null;
  role_environment: string | null;
  is_overdue: boolean;
}

export interface InboxPage {
  data: InboxEntry[];
  nextPage: number | null;
  completed_count: number;
  not_completed_count: number;
  created_me_count: number;
  private_me_completed: number;
  created_me_completed_count: number;
  my_tasks_style: unknown;
}

/** The request's parameters, in the order the service documents them. */
export interface InboxParams {
  user_id: number;
  enterprise_id: number;
  page: number;
  search: string;
  order: string;
  column: string;
  completed: string;
  filter_by: string;
  environment_id: string;
  responsible: string;
  due_date_from?: string;
  due_date_to?: string;
  upcoming?: string;
  expired?: string;
  priority: string;
  created_from?: string;
  created_to?: string;
  conclusion_from?: string;
  conclusion_to?: string;
  status: string;
  created_by?: string;
  private_tasks?: string;
  tags?: string;
  no_tags?: number;
}

const textOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);
const idOrNull = (value: unknown) => (value === null || value === undefined || value === "" || !Number.isFinite(Number(value)) ? null : Number(value));

function entryOf(raw: unknown): InboxEntry[] {
  if (!isObject(raw)) return [];
  const card = isObject(raw.card) ? raw.card : {};
  const id = idOrNull(raw.card_id ?? card.id);
  if (id === null) return [];
  return [
    {
      card,
      card_id: id,
      card_pivots_filtered: Array.isArray(raw.card_pivots_filtered) ? raw.card_pivots_filtered.filter(isObject) : [],
      path: typeof raw.path === "string" ? raw.path : "",
      due_date: textOrNull(raw.due_date),
      priority: textOrNull(raw.priority),
      date_conclusion: textOrNull(raw.date_conclusion),
      progress: textOrNull(raw.progress),
      user_id: idOrNull(raw.user_id),
      private: num(raw.private),
      default_environment: idOrNull(raw.default_environment),
      role_environment: textOrNull(raw.role_environment),
      is_overdue: raw.is_overdue === true,
    },
  ];
}

export function parseInboxPage(body: unknown): InboxPage {
  const root = isObject(body) ? body : {};
  const tasks = isObject(root.tasks) ? root.tasks : {};
  const data = Array.isArray(tasks.data) ? tasks.data.flatMap(entryOf) : [];
  const current = num(tasks.current_page) || 1;
  return {
    data,
    nextPage: typeof tasks.next_page_url === "string" && tasks.next_page_url !== "" ? current + 1 : null,
    completed_count: num(root.completed_count),
    not_completed_count: num(root.not_completed_count),
    created_me_count: num(root.created_me_count),
    private_me_completed: num(root.private_me_completed),
    created_me_completed_count: num(root.created_me_completed_count),
    my_tasks_style: root.my_tasks_style ?? null,
  };
}

export async function fetchInbox(params: InboxParams): Promise<InboxPage> {
  const { data } = await apiClient.get("/card/inbox-subtask", { params: { ...params } });
  return parseInboxPage(data);
}
