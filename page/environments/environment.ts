/** Where a card field shows: on the tile and in the details, on one of them, or nowhere. */
export type ViewOption = "BOTH" | "CARD" | "DETAIL" | "NONE";

export interface FieldVisibility {
  key: string;
  label: string;
  view_option: ViewOption;
}

export interface LevelFields {
  native_fields: FieldVisibility[];
  custom_fields: FieldVisibility[];
}

export type TaskOpenMode = "sidebar" | "modal" | "full";
export type AnnexGridSize = "P" | "M" | "G";

export interface EnvironmentPermission {
  role_environment?: unknown;
  card_painel_size?: unknown;
  annex_grid_size?: unknown;
  [field: string]: unknown;
}

export interface BreadcrumbEntry {
  id: number | string;
  name: string;
  type: string;
}

/** An environment as the page keeps it; other wire fields pass unchanged. */
export interface Environment {
  id: number;
  uuid: string;
  name: string;
  photo?: string | null;
  color?: string | null;
  folder_id?: number | null;
  enterprise_id?: number;
  permission?: "public" | "private" | string;
  user_permission?: EnvironmentPermission | null;
  role_environment?: unknown;
  card_painel_size: TaskOpenMode;
  annex_grid_size: AnnexGridSize | null;
  breadcrumb?: BreadcrumbEntry[];
  fields?: Partial<LevelFields> | null;
  fields_by_level?: Record<string, Partial<LevelFields>> | null;
  fields_visibility?: Array<{ field: string; view_option: ViewOption }> | null;
  [field: string]: unknown;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

const OPEN_MODES = new Set<unknown>(["sidebar", "modal", "full"]);
const GRID_SIZES = new Set<unknown>(["P", "M", "G"]);

function firstOf(record: Record<string, unknown>, field: string): unknown {
  if (record[field] !== undefined && record[field] !== null) return record[field];
  for (const holder of ["user_preferences", "user_permission"]) {
    const nested = record[holder];
    if (isRecord(nested) && nested[field] !== undefined && nested[field] !== null) return nested[field];
  }
  return undefined;
}

/** A usable environment out of a wire record, or null for one without id, uuid or name. */
export function normalizeEnvironment(value: unknown, breadcrumb?: unknown): Environment | null {
  if (!isRecord(value)) return null;
  const id = Number(value.id);
  if (value.id === null || value.id === undefined || value.id === "" || !Number.isFinite(id)) return null;
  if (typeof value.uuid !== "string" || value.uuid.trim() === "" || typeof value.name !== "string") return null;
  const openMode = firstOf(value, "card_painel_size");
  const grid = firstOf(value, "annex_grid_size");
  const environment: Environment = {
    ...value,
    id,
    uuid: value.uuid,
    name: value.name,
    card_painel_size: OPEN_MODES.has(openMode) ? (openMode as TaskOpenMode) : "sidebar",
    annex_grid_size: GRID_SIZES.has(grid) ? (grid as AnnexGridSize) : null,
  };
  if (Array.isArray(breadcrumb)) environment.breadcrumb = breadcrumb as BreadcrumbEntry[];
  return environment;
}

/** The environment inside the several shapes the service answers with. */
export function unwrapEnvironmentAnswer(answer: unknown): Environment | null {
  let record: unknown;
  if (Array.isArray(answer)) record = answer[0];
  else if (isRecord(answer)) {
    const inner = answer.environment;
    if (Array.isArray(inner)) record = inner[0];
    else if (answer["0"] !== undefined) record = answer["0"];
    else if (isRecord(inner)) record = inner;
    else if (answer.id !== undefined) record = answer;
  }
  const breadcrumb =
    (isRecord(answer) ? answer.breadcrumb : undefined) ??
    (isRecord(answer) && isRecord(answer.environment) ? answer.environment.breadcrumb : undefined) ??
    (isRecord(record) ? record.breadcrumb : undefined);
  return normalizeEnvironment(record, breadcrumb);
}

/** `only_member` arrives as a boolean, a number or a text. */
export function isOnlyMember(environment: { readonly [field: string]: unknown } | null | undefined): boolean {
  const value = environment?.only_member;
  return value === true || value === 1 || value === "1" || value === "true";
}
