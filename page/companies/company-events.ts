import type { WindowEventName, WindowEvents } from "../core/events";
import type { QueryClient } from "@tanstack/react-query";
import type { PushHandler, PushHandlerMap } from "../core/push";
import { roleQueryKey } from "./role";
import type { Enterprise } from "./types";

type Payload = Record<string, unknown> | null | undefined;

/**
 * Handlers owned by other features: card caches, boards, notes, WhatsApp
 * contacts and bulk actions. A feature hands its handlers in once; until it
 * does, the affected queries are only invalidated.
 */
export interface CompanyEventDelegates {
  cardRestored?: (card: unknown) => void;
  privateCardRoleUpdated?: (cardId: number) => void;
  bulkActionCompleted?: (payload: Record<string, unknown>) => void;
  pipelineDeleted?: (environmentId: number, pipelineId: number) => void;
  pipelineRestored?: (pipeline: Record<string, unknown>) => void;
  whatsappContactUpdated?: (contact: { id: unknown; name: unknown; phone: unknown }) => void;
  noteTrashChanged?: (payload: unknown) => void;
  noteShareChanged?: (payload: unknown) => void;
  noteChanged?: (payload: unknown) => void;
  /** The company's trash changed elsewhere; the trash coalesces a burst into one refresh. */
  trashChanged?: (companyUuid: string | undefined) => void;
}

let delegates: CompanyEventDelegates = {};

export function provideCompanyEventDelegates(next: CompanyEventDelegates): () => void {
  delegates = { ...delegates, ...next };
  return () => {
    const kept = { ...delegates };
    for (const name of Object.keys(next) as Array<keyof CompanyEventDelegates>) {
      if (kept[name] === next[name]) delete kept[name];
    }
    delegates = kept;
  };
}

export interface CompanyEventContext {
  queryClient: QueryClient;
  company: () => Enterprise | null;
  userId: () => number | undefined;
  dispatch: <K extends WindowEventName>(name: K, detail: WindowEvents[K]) => void;
  /** The user lost the company (removed, or the company deleted). */
  loseCompany: (payload: Record<string, unknown>) => void;
  /** True while the loss is being shown; role events are ignored then. */
  isLosingCompany: () => boolean;
}

function record(value: unknown): Record<string, unknown> | null {
  return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function id(value: unknown): number | null {
  if (value === null || value === undefined || value === "") return null;
  const number = Number(value);
  return Number.isFinite(number) ? number : null;
}

function handler<T extends Payload>(run: (payload: NonNullable<T>) => void): PushHandler {
  return ((payload: T) => {
    const data = record(payload);
    if (data) run(data as NonNullable<T>);
  }) as PushHandler;
}

/** The map under each name and under the name with a leading ".". */
function withDotted(map: Record<string, PushHandler>): Record<string, PushHandler> {
  const both: Record<string, PushHandler> = {};
  for (const [name, run] of Object.entries(map)) {
    both[name] = run;
    both[`.${name}`] = run;
  }
  return both;
}

function invalidate(context: CompanyEventContext, ...keys: unknown[][]): void {
  for (const queryKey of keys) void context.queryClient.invalidateQueries({ queryKey });
}

function refreshTrash(context: CompanyEventContext): void {
  const uuid = context.company()?.uuid;
  if (delegates.trashChanged) delegates.trashChanged(uuid);
  else invalidate(context, ["trash", uuid ?? "unknown-enterprise"]);
}

/** The company channel `private-enterprise.{companyId}`. */
export function companyChannelHandlers(context: CompanyEventContext): PushHandlerMap {
  const companyId = () => context.company()?.id;
  // The folder trees are keyed by the company id as text.
  const lists = () => [["folders", String(companyId())], ["environments", companyId()]];
  return {
    // Announced under its plain name only.
    "environment.updated": handler((payload) => {
      const environment = record(payload.environment);
      if (!environment) return;
      const envId = id(environment.id);
      invalidate(
        context,
        ...lists(),
        ["environment-members", envId],
        ["chats"],
        ["environment-board", envId],
        ["pipeline-cards-by-column", envId],
        ["cards-per-day"],
        ["sharing"],
      );
      context.dispatch("vorn:environment-updated", environment);
    }),
    ...withDotted({
      "environment.created": handler((payload) => {
        if (record(payload.environment)) invalidate(context, ...lists());
      }),
      "environment.deleted": handler((payload) => {
        const envId = id(payload.environment_id);
        if (envId === null) return;
        invalidate(context, ...lists(), ["chats"]);
        refreshTrash(context);
        context.dispatch("vorn:environment-deleted", { id: envId });
      }),
      "environment.model.created": handler((payload) => context.dispatch("vorn:environment-model-created", payload)),
      "wp.contact.updated": handler((payload) => {
        if (payload.id === undefined && payload.phone === undefined) return;
        if (delegates.whatsappContactUpdated) delegates.whatsappContactUpdated({ id: payload.id, name: payload.name, phone: payload.phone });
        else void context.queryClient.refetchQueries({ queryKey: ["whatsapp"], type: "active" });
      }),
      "enterprise.member.role.updated": handler((payload) => {
        const userId = id(payload.user_id);
        const current = companyId();
        if (userId === null || payload.role === undefined || current === undefined) return;
        context.queryClient.setQueriesData({ queryKey: ["enterprise-members", current] }, (list: unknown) =>
          setMemberRole(list, userId, payload.role),
        );
        if (userId === context.userId()) {
          context.queryClient.setQueryData(roleQueryKey(current), payload.role);
          void context.queryClient.invalidateQueries({ queryKey: roleQueryKey(current), exact: true });
        }
      }),
      "card.deleted": handler((payload) => {
        if (payload.card_id !== undefined) refreshTrash(context);
      }),
      "card.restored": handler((payload) => {
        refreshTrash(context);
        if (!payload.card) return;
        if (delegates.cardRestored) delegates.cardRestored(payload.card);
        else invalidate(context, ["cardDataV2"], ["environment-board"], ["pipeline-cards-by-column"]);
      }),
      "pipeline.deleted": handler((payload) => {
        const envId = id(payload.environment_id);
        const pipelineId = id(payload.pipeline_id);
        refreshTrash(context);
        if (envId === null || pipelineId === null) return;
        if (delegates.pipelineDeleted) delegates.pipelineDeleted(envId, pipelineId);
        else invalidate(context, ["environment-board", envId]);
      }),
      "pipeline.restored": handler((payload) => {
        refreshTrash(context);
        const pipeline = record(payload.pipeline);
        if (!pipeline) return;
        if (delegates.pipelineRestored) delegates.pipelineRestored(pipeline);
        else invalidate(context, ["environment-board", id(pipeline.environment_id)]);
      }),
      "environment.restored": () => {
        invalidate(context, ...lists());
        refreshTrash(context);
      },
      "note.deleted": handler((payload) => {
        refreshTrash(context);
        delegates.noteTrashChanged?.(payload);
      }),
      "note.updated": handler((payload) => {
        refreshTrash(context);
        delegates.noteTrashChanged?.(payload);
      }),
    }),
  };
}

function setMemberRole(list: unknown, userId: number, role: unknown): unknown {
  const patchRow = (row: unknown) => {
    const entry = record(row);
    const user = record(entry?.user);
    if (!entry || !user || id(user.id) !== userId) return row;
    return { ...entry, user: { ...user, role } };
  };
  if (Array.isArray(list)) return list.map(patchRow);
  const holder = record(list);
  if (holder && Array.isArray(holder.data)) return { ...holder, data: holder.data.map(patchRow) };
  return list;
}

/** Events about a private environment and its columns: the service sends them only to its readers, on their own channel. */
const PRIVATE_ENVIRONMENT_EVENTS = ["environment.created", "environment.updated", "environment.deleted", "environment.restored", "pipeline.deleted", "pipeline.restored"];

/** The company-user channel `private-enterprise.{companyId}.user.{userId}`. */
export function companyUserChannelHandlers(context: CompanyEventContext): PushHandlerMap {
  const company = companyChannelHandlers(context);
  return {
    ...Object.fromEntries(PRIVATE_ENVIRONMENT_EVENTS.map((name) => [name, company[name]])),
    "enterprise.role.updated": handler((payload) => {
      if (context.isLosingCompany()) return;
      if (payload.is_deleted || payload.removed) {
        context.loseCompany(payload);
        return;
      }
      const current = context.company()?.id;
      if (payload.role === undefined || payload.role === null || current === undefined) return;
      context.queryClient.setQueryData(roleQueryKey(current), payload.role);
      void context.queryClient.invalidateQueries({ queryKey: roleQueryKey(current), exact: true });
    }),
    "environment.model.applied": handler((payload) => {
      const data = record(payload.data);
      if (!data) return;
      const companyId = context.company()?.id;
      invalidate(context, ["folders", String(companyId)], ["environments", companyId], ["environments.members", id(data.environment_id)]);
      context.dispatch("vorn:environment-model-applied", data);
    }),
    "note.share.changed": handler((payload) => delegates.noteShareChanged?.(payload)),
  };
}

/** The user channel `private-user.{userId}`, as far as the company's data goes. */
export function userChannelHandlers(context: CompanyEventContext): PushHandlerMap {
  const boards = [["environment-board"], ["pipeline-cards-by-column"], ["cards-per-day"], ["sharing"]];
  return {
    "environment.permission.updated": handler((payload) => {
      const envId = id(payload.environment_id);
      if (envId === null) return;
      void context.queryClient.refetchQueries({ queryKey: ["folders"] });
      void context.queryClient.refetchQueries({ queryKey: ["environments"] });
      invalidate(context, ...boards);
      context.dispatch("vorn:environment-permission-updated", { id: envId, role_environment: payload.role_environment });
    }),
    "note.created": handler((payload) => delegates.noteChanged?.(payload)),
    "note.updated": handler((payload) => delegates.noteChanged?.(payload)),
    "note.deleted": handler((payload) => delegates.noteChanged?.(payload)),
    "private_card.role_updated": handler((payload) => {
      const cardId = id(payload.card_id);
      if (cardId === null) return;
      if (delegates.privateCardRoleUpdated) delegates.privateCardRoleUpdated(cardId);
      else invalidate(context, ["cardDataV2"]);
    }),
    "private_card.child_created": handler((payload) => {
      const parent = id(payload.parent_card_id);
      if (parent !== null) invalidate(context, ["subtask", parent], ["checklist", parent]);
    }),
    "card.bulk_action.completed": handler((payload) => {
      delegates.bulkActionCompleted?.(payload);
      if (payload.status !== "completed" && payload.status !== "failed") return;
      const parent = id(payload.parent_card_id);
      if (parent !== null) invalidate(context, ["subtask", parent], ["checklist", parent]);
      invalidate(context, ["environment-board"], ["pipeline-cards-by-column"], ["inbox"]);
      void context.queryClient.invalidateQueries({ queryKey: ["cardDataV2"], refetchType: "active" });
    }),
  };
}
