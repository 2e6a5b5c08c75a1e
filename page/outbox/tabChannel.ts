// Tabs tell each other the outcomes of the actions they send, so that a
// caller awaiting an action in one tab learns it when another tab sent it.
import { apiErrorData, apiErrorStatus } from "../core/api";
import type { OutboxEvent, PendingAction } from "./types";

interface SerialisedError {
  name?: string;
  message: string;
  response?: { status?: number; data?: unknown };
}

type OutcomeMessage =
  | { tipo: "sucesso"; acao: PendingAction; resultado: unknown }
  | { tipo: "falha"; acao: PendingAction; erro: SerialisedError }
  | { tipo: "adiada"; acao: PendingAction; erro: SerialisedError }
  | { tipo: "cancelada"; acao: PendingAction }
  | { tipo: "confirmacao"; acao: PendingAction; erro: SerialisedError };

function serialiseError(error: unknown): SerialisedError {
  const e = error as { name?: unknown; message?: unknown; response?: unknown };
  const out: SerialisedError = { message: typeof e?.message === "string" ? e.message : String(error) };
  if (typeof e?.name === "string") out.name = e.name;
  if (e?.response) {
    out.response = {};
    const status = apiErrorStatus(error);
    const data = apiErrorData(error);
    if (status !== undefined) out.response.status = status;
    if (data !== undefined) out.response.data = data;
  }
  return out;
}

function reviveError(data: SerialisedError): Error {
  const error = new Error(data.message) as Error & { response?: SerialisedError["response"] };
  if (data.name) error.name = data.name;
  if (data.response) error.response = data.response;
  return error;
}

function cloneable<T>(value: T): T {
  try {
    structuredClone(value);
    return value;
  } catch {
    return value === undefined ? value : (JSON.parse(JSON.stringify(value)) as T);
  }
}

export class OutcomeChannel {
  private readonly channel: BroadcastChannel | undefined;
  private closed = false;

  /** `onRemote` hears the outcomes other tabs sent, errors revived. */
  constructor(name: string | null, onRemote: (event: OutboxEvent) => void) {
    if (name === null || typeof BroadcastChannel === "undefined") return;
    this.channel = new BroadcastChannel(name);
    this.channel.onmessage = (event: MessageEvent<OutcomeMessage>) => {
      if (!this.closed) onRemote(OutcomeChannel.revive(event.data));
    };
  }

  private static revive(message: OutcomeMessage): OutboxEvent {
    if (message.tipo === "falha" || message.tipo === "adiada" || message.tipo === "confirmacao") {
      return { tipo: message.tipo, acao: message.acao, erro: reviveError(message.erro) };
    }
    return message;
  }

  post(event: OutboxEvent): void {
    if (!this.channel || this.closed) return;
    const message: OutcomeMessage =
      event.tipo === "falha" || event.tipo === "adiada" || event.tipo === "confirmacao"
        ? { tipo: event.tipo, acao: event.acao, erro: serialiseError(event.erro) }
        : event;
    try {
      this.channel.postMessage(message);
    } catch {
      try {
        this.channel.postMessage(cloneable(message));
      } catch {
        // the other tabs learn the outcome from the table
      }
    }
  }

  close(): void {
    this.closed = true;
    this.channel?.close();
  }
}
