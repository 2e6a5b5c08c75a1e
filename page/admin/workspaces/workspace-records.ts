export interface WorkspaceSummary {
  key: string;
  uuid: string;
  name: string;
  color: string;
  members_count: number;
  owner_name: string;
  created_at: string | null;
}

export interface WorkspacesPage {
  data: WorkspaceSummary[];
  current_page: number | undefined;
  last_page: number;
  total: number;
}

export interface WorkspaceMember {
  key: string;
  name: string;
  email: string;
  phone: string;
  role: string;
  joined_at: string | null;
}

export interface WorkspaceDetail {
  name: string;
  color: string;
  owner_name: string;
  members_count: number;
  created_at: string | null;
  members: WorkspaceMember[];
}

/** The grey of a company without a colour. */
export const NEUTRAL_COLOR = "#a1a1aa";

export const workspaceRoleLabels: Readonly<Record<string, string>> = { owner: "Proprietário", manager: "Gerente", member: "Membro" };

/** A role's label by its word in lower case; an unknown word as it came, none as "—". */
export const roleLabel = (role: string) => (role === "" ? "—" : (workspaceRoleLabels[role.toLowerCase()] ?? role));

const text = (value: unknown) => (typeof value === "string" ? value : "");
const record = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const date = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

function parseSummary(value: unknown): WorkspaceSummary {
  const raw = record(value);
  return {
    key: text(raw.uuid) || String(raw.id),
    uuid: text(raw.uuid),
    name: text(raw.name),
    color: text(raw.color) || NEUTRAL_COLOR,
    members_count: count(raw.members_count),
    owner_name: text(raw.owner_name),
    created_at: date(raw.created_at),
  };
}

export function parseWorkspacesPage(value: unknown): WorkspacesPage {
  const raw = record(value);
  return {
    data: Array.isArray(raw.data) ? raw.data.map(parseSummary) : [],
    current_page: typeof raw.current_page === "number" ? raw.current_page : undefined,
    last_page: typeof raw.last_page === "number" ? raw.last_page : 1,
    total: count(raw.total),
  };
}

export function parseWorkspaceDetail(value: unknown): WorkspaceDetail {
  const raw = record(value);
  const members = Array.isArray(raw.members) ? raw.members : [];
  return {
    name: text(raw.name),
    color: text(raw.color) || NEUTRAL_COLOR,
    owner_name: text(raw.owner_name),
    members_count: count(raw.members_count),
    created_at: date(raw.created_at),
    members: members.map((member) => {
      const m = record(member);
      return { key: text(m.uuid) || String(m.id), name: text(m.name), email: text(m.email), phone: text(m.phone), role: text(m.role), joined_at: date(m.joined_at) };
    }),
  };
}
