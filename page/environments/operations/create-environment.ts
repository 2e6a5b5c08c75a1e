// Creating an environment with its first columns. The work is resumable: once
// the environment exists a retry never creates a second one, only the columns
// still missing, in their order.
import type { Environment } from "../environment";
import type { CreateEnvironmentBody } from "./environment-api";

export interface ColumnDraft {
  /** A uuid, sent as the column's own: a retry after a lost answer finds the column made. */
  key: string;
  name: string;
  color: string | null;
  photo: string;
}

export interface EnvironmentDraft {
  name: string;
  permission: "public" | "private";
  photo: string;
  color: string;
  folderId: number | null;
  columns: ColumnDraft[];
  /** The environment this one replaces (its delete was refused as the last one). */
  oldEnvironmentId?: number;
}

export interface NewColumnBody {
  uuid?: string;
  name: string;
  enterprise_id: number;
  environment_id: number;
  color: string | null;
  hide: 0 | 1;
  photo: string;
}

export interface CreationDeps {
  createEnvironment: (body: CreateEnvironmentBody) => Promise<Environment>;
  createColumn: (body: NewColumnBody, sort: number) => Promise<unknown>;
  postFirstBoardView: (userId: number, environmentId: number) => Promise<void>;
}

/** What is done so far; kept by the dialog between attempts. */
export interface CreationProgress {
  environment: Environment | null;
  /** Keys of the drafts' columns already on the service. */
  createdColumns: ReadonlySet<string>;
}

export const NO_PROGRESS: CreationProgress = { environment: null, createdColumns: new Set() };

export class ColumnsIncomplete extends Error {
  constructor(
    readonly progress: CreationProgress,
    readonly missing: number,
    readonly cause: unknown,
  ) {
    super(`${missing} coluna(s) não foram criadas.`);
  }
}

/** The creation request of a draft. */
export function environmentBody(draft: EnvironmentDraft, userId: number, companyId: number): CreateEnvironmentBody {
  return {
    name: draft.name.trim(),
    user_id: userId,
    enterprise_id: companyId,
    permission: draft.permission,
    photo: draft.photo,
    folder_id: draft.folderId,
    lead: true,
    color: draft.color,
    ...(draft.oldEnvironmentId !== undefined ? { old_environment_id: draft.oldEnvironmentId } : {}),
  };
}

/**
 * Runs what is left of a creation: the environment unless it exists, then
 * each missing column one after the other (so the board keeps the draft's
 * order, each with its place), then the first board view. A column failure
 * stops the run with the progress so far.
 */
export async function runEnvironmentCreation(
  draft: EnvironmentDraft,
  who: { userId: number; companyId: number },
  progress: CreationProgress,
  deps: CreationDeps,
): Promise<Environment> {
  const environment = progress.environment ?? (await deps.createEnvironment(environmentBody(draft, who.userId, who.companyId)));
  const created = new Set(progress.createdColumns);
  for (const [sort, column] of draft.columns.entries()) {
    if (created.has(column.key)) continue;
    try {
      await deps.createColumn(
        { uuid: column.key, name: column.name, enterprise_id: who.companyId, environment_id: environment.id, color: column.color, hide: 0, photo: column.photo },
        sort,
      );
      created.add(column.key);
    } catch (error) {
      const missing = draft.columns.filter((c) => !created.has(c.key)).length;
      throw new ColumnsIncomplete({ environment, createdColumns: created }, missing, error);
    }
  }
  try {
    await deps.postFirstBoardView(who.userId, environment.id);
  } catch (error) {
    // The board opens on its default view without the row.
    console.error("Failed to store the first board view:", error);
  }
  return environment;
}

/** The three columns a new environment starts with, in their board order. */
export function defaultColumns(t: (key: string, fallback: string) => string, newKey: () => string): ColumnDraft[] {
  return [
    { key: newKey(), name: t("pending_text", "Pendentes"), color: "#3b82f6", photo: "" },
    { key: newKey(), name: t("in_progress", "Em progresso"), color: "#22c55e", photo: "" },
    { key: newKey(), name: t("completed_text", "Concluída"), color: "#ef4444", photo: "" },
  ];
}

/** A column the user adds: no name yet, black. */
export function blankColumn(newKey: () => string): ColumnDraft {
  // black, in the six-digit form the service takes
  return { key: newKey(), name: "", color: "#000000", photo: "" };
}
