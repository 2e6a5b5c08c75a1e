import { apiClient, type ApiRequestOptions } from "../core/api";
import { isRecord, parseEnterprise, type Enterprise } from "./types";

const UUID_V1_TO_V5 = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;

/** GET /enterprise/{uuid}/uuid: the company when the user may open it, else null. */
export async function getEnterpriseByUuid(uuid: string, options?: ApiRequestOptions): Promise<Enterprise | null> {
  const answer = await apiClient.get<{ enterprise?: unknown }>(`/enterprise/${encodeURIComponent(uuid)}/uuid`, { ...options, firstScreen: true });
  return parseEnterprise(answer.data?.enterprise);
}

export interface LastEnterprise {
  uuid: string | null;
  id: number | null;
  invite_accepted?: boolean;
  invited_enterprise?: Enterprise | null;
}

/** The value at a path of nested records, or undefined where the path breaks. */
export function pick(record: unknown, path: string[]): unknown {
  let current: unknown = record;
  for (const key of path) {
    if (!isRecord(current)) return undefined;
    current = current[key];
  }
  return current;
}

const UUID_SOURCES = [
  ["last_enterprise_uuid"],
  ["current_enterprise_uuid"],
  ["enterprise", "uuid"],
  ["user", "last_enterprise_uuid"],
  ["user", "current_enterprise_uuid"],
  ["user", "current_enterprise"],
  ["current_enterprise"],
];
const ID_SOURCES = [["user", "current_enterprise"], ["current_enterprise"]];

/** Reads the last company out of either of the two answers that can carry it. */
export function lastEnterpriseOf(answer: unknown): LastEnterprise {
  for (const path of UUID_SOURCES) {
    const value = pick(answer, path);
    if (typeof value === "string" && UUID_V1_TO_V5.test(value.trim())) return { uuid: value.trim(), id: null };
  }
  let id: number | null = null;
  for (const path of ID_SOURCES) {
    const value = Number(pick(answer, path));
    if (Number.isFinite(value) && value > 0) {
      id = value;
      break;
    }
  }
  return {
    uuid: null,
    id,
    invite_accepted: pick(answer, ["invite_accepted"]) === true,
    invited_enterprise: parseEnterprise(pick(answer, ["invited_enterprise"])),
  };
}

/** The user's last company; never rejects. */
export async function getLastEnterprise(): Promise<LastEnterprise> {
  for (const path of ["/users/last-enterprise", "/users/verify-currents"]) {
    try {
      const answer = await apiClient.get(path);
      return lastEnterpriseOf(answer.data);
    } catch {
      // Try the next source.
    }
  }
  return { uuid: null, id: null };
}

export async function listUserEnterprises(userId: number): Promise<Enterprise[]> {
  const answer = await apiClient.get<{ enterprises?: unknown }>("/enterprise/user", { params: { user_id: userId } });
  const list = Array.isArray(answer.data?.enterprises) ? answer.data.enterprises : [];
  return list.map(parseEnterprise).filter((company): company is Enterprise => company !== null);
}

export async function switchEnterprise(enterpriseId: number): Promise<void> {
  await apiClient.post("/users/switch-enterprise", { enterprise_id: enterpriseId });
}

export type LastCompanySource = "route" | "visible" | "pagehide";

/** POST /users/last-enterprise: tells the service which company the user works in. */
export async function reportLastEnterprise(uuid: string, source: LastCompanySource): Promise<void> {
  await apiClient.post("/users/last-enterprise", { enterprise_uuid: uuid, source });
}

/** GET /users/last-enterprise?enterprise_uuid=: a 404 means the user no longer belongs to that company. */
export async function verifyLastEnterprise(uuid: string): Promise<void> {
  await apiClient.get("/users/last-enterprise", { params: { enterprise_uuid: uuid } });
}

/**
 * The report made while the page goes away: a keep-alive request outside the
 * API client, so that it outlives the page. False when it could not be started.
 */
export function sendLeavingReport(apiBaseUrl: string, uuid: string, token: string | null): boolean {
  if (typeof fetch !== "function") return false;
  try {
    const headers: Record<string, string> = { "Content-Type": "application/json" };
    if (token) headers.Authorization = `Bearer ${token}`;
    void fetch(`${apiBaseUrl.replace(/\/+$/, "")}/users/last-enterprise`, {
      method: "POST",
      keepalive: true,
      credentials: "include",
      headers,
      body: JSON.stringify({ enterprise_uuid: uuid, source: "pagehide" }),
    }).catch(() => undefined);
    return true;
  } catch {
    return false;
  }
}

export interface OnlineUser {
  id: number;
  name: string;
  status: string;
  away_type: string | null;
}

/** GET /presence/enterprise/{id}: who is online in the company. */
export async function getCompanyPresence(companyId: number): Promise<OnlineUser[]> {
  const answer = await apiClient.get<{ users?: unknown }>(`/presence/enterprise/${companyId}`);
  const users = Array.isArray(answer.data?.users) ? answer.data.users : [];
  return users.filter(isRecord).map((entry) => ({
    id: Number(entry.user_id),
    name: "",
    status: typeof entry.status === "string" ? entry.status : "offline",
    away_type: typeof entry.away_type === "string" ? entry.away_type : null,
  }));
}
