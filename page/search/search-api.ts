import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../core/api";

/** The dialog's tabs, in order. */
export const SEARCH_KINDS = ["tudo", "cards", "chats", "conversas", "notas", "documentos"] as const;
export type SearchKind = (typeof SEARCH_KINDS)[number];

export type SearchParams = {
  q?: string;
  type?: Exclude<SearchKind, "tudo">;
  assigned_to_me?: true;
  created_by_me?: true;
};

const text = z.string().nullish().catch(null);
const id = z.union([z.number(), z.string()]);
const look = z.object({ id: id.nullish(), uuid: text, name: text, color: text, icon: text }).partial().nullish().catch(null);

const cardHit = z.object({ id, uuid: text, title: text, type: text, environment: look, pipeline: z.object({ name: text }).nullish().catch(null) });
const chatHit = z.object({ id, name: text, chat_type: text, avatar: text, environment: look });
const messageHit = z.object({
  message_id: id,
  chat: z.object({ id, name: text, environment: z.object({ name: text }).nullish().catch(null) }),
  sender: z.object({ name: text, photo: text }).nullish().catch(null),
  content: text,
  attachment: z.object({ type: text }).nullish().catch(null),
  is_read: z.boolean().nullish().catch(null),
});
const noteHit = z.object({
  id: id.nullish(),
  numeric_id: id.nullish(),
  title: text,
  type: text,
  card: z.object({ id, uuid: text, title: text, environment: look }).nullish().catch(null),
  folder: z.object({ name: text, icon: text }).nullish().catch(null),
});
const annexHit = z.object({
  id,
  name: text,
  extension: text,
  is_image: z.boolean().nullish().catch(null),
  kind: text,
  urls: z.record(z.string(), z.string()).nullish().catch(null),
  card: z.object({ id, uuid: text, title: text }).nullish().catch(null),
});
const inputHit = z.object({ id, name: text, extension: text, field_name: text });

export type CardHit = z.infer<typeof cardHit>;
export type ChatHit = z.infer<typeof chatHit>;
export type MessageHit = z.infer<typeof messageHit>;
export type NoteHit = z.infer<typeof noteHit>;
export type AnnexHit = z.infer<typeof annexHit>;
export type InputHit = z.infer<typeof inputHit>;

/** A list that may also come as {data: list}; entries that do not parse are dropped. */
function listOf<T>(schema: z.ZodType<T>, value: unknown): T[] {
  const list = Array.isArray(value) ? value : value && typeof value === "object" && Array.isArray((value as { data?: unknown }).data) ? (value as { data: unknown[] }).data : [];
  return list.flatMap((entry) => {
    const parsed = schema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}

export interface SearchResults {
  cards: CardHit[];
  chats: ChatHit[];
  conversas: MessageHit[];
  notas: NoteHit[];
  anexos: AnnexHit[];
  inputs: InputHit[];
}

export const EMPTY_RESULTS: SearchResults = { cards: [], chats: [], conversas: [], notas: [], anexos: [], inputs: [] };

export function parseSearchAnswer(answer: unknown): SearchResults {
  const data = (answer && typeof answer === "object" ? (answer as { data?: unknown }).data : undefined) ?? {};
  const record = data as Record<string, unknown>;
  const documents = (record.documentos ?? {}) as Record<string, unknown>;
  return {
    cards: listOf(cardHit, record.cards),
    chats: listOf(chatHit, record.chats),
    conversas: listOf(messageHit, record.conversas),
    notas: listOf(noteHit, record.notas),
    anexos: listOf(annexHit, documents.anexos),
    inputs: listOf(inputHit, documents.inputs),
  };
}

/** The request's parameters: the text only when it is not blank, the kind unless "tudo", the chips that apply to it. */
export function searchParams(text: string, kind: SearchKind, assignedToMe: boolean, createdByMe: boolean): SearchParams {
  const params: SearchParams = {};
  if (text.trim() !== "") params.q = text;
  if (kind !== "tudo") params.type = kind;
  if (kind === "cards" && assignedToMe) params.assigned_to_me = true;
  if ((kind === "cards" || kind === "notas") && createdByMe) params.created_by_me = true;
  return params;
}

export async function searchGlobal(params: SearchParams): Promise<SearchResults> {
  const answer = await apiClient.get("/card/global-search", { params });
  return parseSearchAnswer(answer.data);
}

/** One request per settled parameter set, reused for 30 s; the previous list stays while the next loads. Mounted only while the dialog is open. */
export function useGlobalSearch(params: SearchParams) {
  return useQuery({
    queryKey: ["globalSearch", params],
    queryFn: async () => {
      try {
        return await searchGlobal(params);
      } catch {
        // A failed search shows the kind's empty texts.
        return EMPTY_RESULTS;
      }
    },
    staleTime: 30_000,
    placeholderData: keepPreviousData,
  });
}
