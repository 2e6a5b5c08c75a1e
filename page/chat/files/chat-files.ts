// The files tab's model: pages of a chat's shared files as rows the tab
// draws, pictures and videos apart from documents and sounds.
import { useInfiniteQuery } from "@tanstack/react-query";
import { i18n } from "../../core/translations";
import { chatService } from "../api/chat-service";
import type { ChatFile, ChatFilesPage } from "../api/chat-records";

export type FileRowKind = "image" | "video" | "audio" | "file";

export interface FileRow {
  key: string;
  kind: FileRowKind;
  url: string;
  name: string;
  size?: number;
  authorName?: string;
  created_at?: string;
}

const KINDS = new Set(["image", "video", "audio"]);

function rowKind(file: ChatFile): FileRowKind {
  if (file.kind && KINDS.has(file.kind)) return file.kind as FileRowKind;
  const head = (file.type ?? "").split("/", 1)[0]!.toLowerCase();
  return KINDS.has(head) ? (head as FileRowKind) : "file";
}

/** The rows of a page; a file without an address is left out. */
export function fileRows(files: readonly ChatFile[]): FileRow[] {
  return files.flatMap((file, position) => {
    const url = file.url || file.path;
    if (!url) return [];
    const segment = url.split(/[?#]/, 1)[0]!.split("/").pop();
    return [
      {
        key: [file.message_id ?? "file", position, url].join("-"),
        kind: rowKind(file),
        url,
        name: file.name || segment || i18n.t("chat_page.media.unknown_file", "Arquivo"),
        size: file.size ?? undefined,
        authorName: file.sender?.name || undefined,
        created_at: file.created_at ?? undefined,
      },
    ];
  });
}

export const isVisualRow = (row: FileRow) => row.kind === "image" || row.kind === "video";

export interface ChatFilesQuery {
  chat_id: string;
  search?: string;
  filter?: string;
  per_page?: number;
}

export const chatFilesKey = ({ chat_id, search, filter, per_page = 20 }: ChatFilesQuery) => ["chat-files", chat_id, search ?? "", filter ?? "", per_page] as const;

export function useChatFiles(query: ChatFilesQuery) {
  const per_page = query.per_page ?? 20;
  return useInfiniteQuery({
    queryKey: chatFilesKey(query),
    queryFn: ({ pageParam }) =>
      chatService.listChatFiles({
        params: { chat_id: query.chat_id },
        query: { ...(query.search ? { search: query.search } : {}), ...(query.filter ? { filter: query.filter } : {}), per_page, page: pageParam },
      }),
    initialPageParam: 1,
    getNextPageParam: (last: ChatFilesPage) => (last.data.current_page < last.data.last_page ? last.data.current_page + 1 : undefined),
    enabled: query.chat_id !== "",
  });
}
