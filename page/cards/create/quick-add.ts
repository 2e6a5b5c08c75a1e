// The board column's quick add: a title typed at the top or bottom of a column.
import { serverIdOf } from "../card-record";
import type { CreateCardRequest } from "./create-card";

export interface QuickAddColumn {
  id: number | string;
  uuid?: string | null;
  name?: string | null;
  color?: string | null;
  is_optimistic?: boolean;
}

export interface QuickAddTarget {
  title: string;
  column: QuickAddColumn;
  environment: { id: number; name?: string | null };
  userId: number | null;
  top?: boolean;
}

/**
 * The create request of a quick add. A column the service does not know yet
 * is named by its uuid, so the outbox sends the card after the column.
 */
export function quickAddRequest({ title, column, environment, userId, top = false }: QuickAddTarget): CreateCardRequest {
  const pending = column.is_optimistic === true || serverIdOf(column.id) === undefined;
  return {
    nameTask: title.trim(),
    descriptionTask: "",
    user_id: userId,
    pipeline_id_selected: column.id,
    ...(pending && column.uuid ? { pipelineUuid: column.uuid } : {}),
    environment_id: environment.id,
    top,
    responsables: [],
    due_date: null,
    environmentName: environment.name ?? "",
    pipelineMeta: { name: column.name ?? null, color: column.color ?? null },
  };
}
