import type { TabScope } from "../core/api";
import type { PendingStatus } from "../core/db";

export type ActionType = "create" | "update" | "delete";

/** The op of an action's payload; each resource defines its own values. */
export type OutboxOp = string;

export interface ActionPayload {
  op: OutboxOp;
  [field: string]: unknown;
}

/** One queued change in table `pendingActions`. */
export interface PendingAction {
  id: string;
  entity: string;
  entityId: string;
  type: ActionType;
  payload: ActionPayload;
  previousState: Record<string, unknown> | null;
  status: PendingStatus;
  chainKey: string;
  seq: number;
  createdAt: number;
  dependsOn?: string;
  error?: string;
  waitedForNetwork?: boolean;
  /** Failed on a refusal the service would give again (a 4xx answer): no retry is offered. */
  permanent?: boolean;
  /** Tab holding the send while status is "sending"; lets other tabs tell a live send from an orphan. */
  sendingTab?: string;
  /** The signed-in user who made the change; only that user's session sends it. */
  userId?: string;
  /**
   * The company and environment the change was made in: it is sent in their
   * scope even when the tab has moved elsewhere (or offline to another page) meanwhile.
   */
  scope?: TabScope;
}

export type ActionHandler = (action: PendingAction) => Promise<unknown>;

export interface OutboxResource {
  name: string;
  /** Local table of this entity's rows; absent when the entity has none. */
  table?: string;
  syncResourceName?: string;
  handler: ActionHandler;
  /** Undoes the action's trace in the caches: it failed, was canceled with its chain, or became a question. */
  rollbackCache?: (action: PendingAction, outcome: "falha" | "cancelada" | "confirmacao") => void | Promise<void>;
}

export interface EnqueueInput {
  entity: string;
  entityId: string;
  type: ActionType;
  payload: ActionPayload;
  previousState?: Record<string, unknown> | null;
  dependsOn?: string;
}

export type OutboxEvent =
  | { tipo: "sucesso"; acao: PendingAction; resultado: unknown }
  | { tipo: "falha"; acao: PendingAction; erro: unknown }
  | { tipo: "adiada"; acao: PendingAction; erro: unknown }
  | { tipo: "cancelada"; acao: PendingAction }
  | { tipo: "confirmacao"; acao: PendingAction; erro: unknown };

export type QueueListener = (event: OutboxEvent) => void;
