// The home page's summary as the service answers it, parsed once here, and
// its query: re-read every 10 seconds, fresh for 5.
import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../../core/api";

export interface DashboardTask {
  id: number;
  uuid: string;
  title: string;
  due_date: string | null;
  is_overdue: boolean;
  priority: string | null;
  progress: string | null;
  date_conclusion: string | null;
  pipeline: { name: string } | null;
  updated_at: string | null;
  is_private: boolean;
  environment: { id: number; name: string; color?: string | null; photo?: string | null; uuid?: string | null } | null;
}

export interface DashboardInfo {
  pending_cards: number;
  progress_cards: number;
  meets: DashboardTask[];
  agenda: DashboardTask[];
  priorities: DashboardTask[];
  unread_messages: number;
  my_tasks_style: unknown;
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === "object" && v !== null && !Array.isArray(v);
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function taskOf(raw: unknown): DashboardTask[] {
  if (!isObj(raw)) return [];
  const id = Number(raw.id);
  if (!Number.isFinite(id)) return [];
  const environment = isObj(raw.environment) && Number.isFinite(Number(raw.environment.id)) ? { id: Number(raw.environment.id), name: String(raw.environment.name ?? "") } : null;
  return [
    {
      id,
      uuid: typeof raw.uuid === "string" ? raw.uuid : "",
      title: typeof raw.title === "string" ? raw.title : "",
      due_date: text(raw.due_date),
      is_overdue: raw.is_overdue === true || raw.is_overdue === 1,
      priority: text(raw.priority),
      progress: text(raw.progress),
      date_conclusion: text(raw.date_conclusion),
      pipeline: isObj(raw.pipeline) ? { name: String(raw.pipeline.name ?? "") } : null,
      updated_at: text(raw.updated_at),
      // the service has sent true, 1 and "1"
      is_private: raw.is_private === true || raw.is_private === 1 || raw.is_private === "1",
      environment,
    },
  ];
}

const tasks = (v: unknown) => (Array.isArray(v) ? v.flatMap(taskOf) : []);

export function parseDashboardInfo(body: unknown): DashboardInfo {
  const data = isObj(body) && isObj(body.data) ? body.data : {};
  return {
    pending_cards: num(data.pending_cards),
    progress_cards: num(data.progress_cards),
    meets: tasks(data.meets),
    agenda: tasks(data.agenda),
    priorities: tasks(data.priorities),
    unread_messages: num(data.unread_messages),
    my_tasks_style: data.my_tasks_style ?? null,
  };
}

export const dashboardKey = (userId: number | undefined, companyUuid: string | undefined) => ["dashboard-info", userId, companyUuid] as const;

export function useDashboardInfo(userId: number | undefined, companyUuid: string | undefined) {
  return useQuery({
    queryKey: dashboardKey(userId, companyUuid),
    queryFn: async () => parseDashboardInfo((await apiClient.get("/dashboard/info", { params: { enterprise_uuid: companyUuid, user_id: userId } })).data),
    enabled: Boolean(userId && companyUuid),
    staleTime: 5_000,
    refetchInterval: 10_000,
    refetchOnWindowFocus: true,
  });
}
