export type EnterpriseRole = "owner" | "manager" | "member";

/** A company as the page keeps it; other fields pass unchanged. */
export interface Enterprise {
  id: number;
  uuid: string;
  name: string;
  photo?: string | null;
  color?: string | null;
  role?: EnterpriseRole | string | null;
  default?: boolean;
  [field: string]: unknown;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** A company record with an id and a uuid, or null. */
export function parseEnterprise(value: unknown): Enterprise | null {
  if (!isRecord(value) || typeof value.uuid !== "string" || value.uuid === "") return null;
  const id = Number(value.id);
  if (!Number.isFinite(id)) return null;
  return { ...value, id, uuid: value.uuid, name: typeof value.name === "string" ? value.name : "" } as Enterprise;
}

export { isRecord };
