// Stand-ins the benchmark bundles in place of the service calls, the push
// channel and the rich message text: the timeline itself runs unchanged.
import type { PushHandlerMap } from "../../page/core/push";

export const TOTAL = 10_000;
export const PER_PAGE = 50;
const START = Date.parse("2026-03-02T08:00:00Z");

export const bench = {
  handlers: {} as Record<string, (payload: unknown) => void>,
  readMarks: [] as string[],
  pagesServed: 0,
  messages: [] as Record<string, unknown>[],
  previewRequests: [] as string[],
};

/** Every fifth message carries media: pictures, and on some a PDF or a video. */
function mediasOf(id: number) {
  if (id % 5 !== 0) return [];
  const file = (n: number, type: string, name: string) => ({ id: `${id}-${n}`, url: `${location.origin}/media/${id}-${n}/${name}`, type, name, size: 2048 * n });
  const medias = [file(1, "image/png", "foto.png")];
  if (id % 3 === 0) medias.push(file(2, "image/png", "outra.png"));
  if (id % 10 === 0) medias.push(file(3, "application/pdf", "contrato.pdf"));
  if (id % 50 === 0) medias.push(file(4, "video/webm", "clipe.webm"));
  return medias;
}

/** The newest 200 messages name one of 20 web addresses each. */
const PREVIEWED_FROM = TOTAL - 199;
const textOf = (id: number) =>
  id >= PREVIEWED_FROM && id <= TOTAL ? `veja https://site-${id % 20}.test/pagina e comente` : `mensagem número ${id} com um pouco de texto para ocupar uma linha`;

export const wireMessage = (id: number, author = id % 4 === 0 ? 1 : 2, clientId?: string) => ({
  id: String(id),
  chat_id: "7",
  content: { text: textOf(id), medias: id <= TOTAL ? mediasOf(id) : [] },
  author: { id: author, name: author === 1 ? "Eu" : "Bia" },
  sent_at: new Date(START + id * 20_000).toISOString(),
  reactions: {},
  ...(clientId ? { client_id: clientId } : {}),
});

bench.messages = Array.from({ length: TOTAL }, (_, i) => wireMessage(i + 1));

export const chatService = {
  listChatMessages: async ({ query }: { query: { before_id?: string } }) => {
    await new Promise((resolve) => setTimeout(resolve, 0));
    bench.pagesServed++;
    const before = query.before_id ? Number(query.before_id) : Infinity;
    const older = bench.messages.filter((m) => Number(m.id) < before);
    const data = older.slice(-PER_PAGE);
    const hasMore = older.length > PER_PAGE;
    return { data: { paginate: { data, current_page: 1, last_page: TOTAL / PER_PAGE, has_more: hasMore, next_cursor: hasMore ? data[0]!.id : null } } };
  },
  markAsRead: async ({ body }: { body: { message_id: string } }) => {
    bench.readMarks.push(body.message_id);
    return { data: { chats: [] } };
  },
  sendMessage: async () => {
    throw new Error("not used");
  },
};

export async function fetchLinkPreview(url: string) {
  bench.previewRequests.push(url);
  await new Promise((resolve) => setTimeout(resolve, 5));
  return { title: `Página ${url}`, description: "Uma página de exemplo", siteName: "Exemplo", image: undefined, favicon: undefined };
}

export function useChatChannel(_name: unknown, handlers: PushHandlerMap) {
  bench.handlers = handlers as unknown as Record<string, (payload: unknown) => void>;
}

export function ChatMessageText({ text }: { text: string }) {
  return <span>{text}</span>;
}
