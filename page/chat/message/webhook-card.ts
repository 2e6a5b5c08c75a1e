import type { ChatMessage } from "../api/chat-records";

export interface WebhookCardData {
  source?: string;
  event?: string;
  type?: string;
  status?: string;
  title?: string;
  message?: string;
  meta?: Record<string, unknown>;
  timestamp?: string;
  url?: string;
}

const WEBHOOK_FIELDS = ["webhook_source", "webhook_event", "webhook_type", "webhook_status"] as const;
const LEADING_SIGNS = /^(?:[\s\u{1F300}-\u{1FAFF}\u2139\u2705\u26A0\u274C]|\uFE0F)+/u;

const text = (value: unknown) => (typeof value === "string" ? value : undefined);

/** The title between the first pair of double asterisks, and the rest without leading blanks and signs. */
export function splitWebhookText(raw: string): { title?: string; message?: string } {
  const match = /\*\*(.+?)\*\*/s.exec(raw);
  if (!match) {
    const whole = raw.trim();
    return whole ? { message: whole } : {};
  }
  const title = match[1]!.trim();
  const rest = (raw.slice(0, match.index) + raw.slice(match.index + match[0].length)).replace(LEADING_SIGNS, "").trim();
  return { ...(title ? { title } : {}), ...(rest ? { message: rest } : {}) };
}

/** The card of a webhook post: its structured data, else what the system fields and the text tell. */
export function webhookCardOf(message: ChatMessage): WebhookCardData | null {
  const structured = message.content.webhook as Record<string, unknown> | null | undefined;
  if (structured) {
    return {
      source: text(structured.source),
      event: text(structured.event),
      type: text(structured.type),
      status: text(structured.status),
      title: text(structured.title),
      message: text(structured.message),
      meta: structured.meta && typeof structured.meta === "object" && !Array.isArray(structured.meta) ? (structured.meta as Record<string, unknown>) : undefined,
      timestamp: text(structured.timestamp),
      url: text(structured.url),
    };
  }
  const system = (message.system ?? {}) as Record<string, unknown>;
  if (!WEBHOOK_FIELDS.some((field) => system[field] !== undefined && system[field] !== null)) return null;
  return {
    source: text(system.webhook_source),
    event: text(system.webhook_event),
    type: text(system.webhook_type),
    status: text(system.webhook_status),
    ...splitWebhookText(message.content.text ?? ""),
  };
}

/** "order_id", "orderId", "order.id" read as "Order id". */
export function metaLabel(key: string): string {
  const spaced = key.replace(/[_\-.]/g, " ").replace(/([a-z])([A-Z])/g, "$1 $2");
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

const ISO_DATE_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/;

export function metaValue(value: unknown): string {
  if (value === null || value === undefined || value === "") return "—";
  if (typeof value === "string") return ISO_DATE_TIME.test(value) ? new Date(value).toLocaleString() : value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return JSON.stringify(value);
}

export const HIDDEN_META_KEYS = new Set(["timestamp", "title", "message"]);
