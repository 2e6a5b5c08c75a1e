// The card's comment list and its create, edit and delete flows. Comments
// without files go through the outbox (an offline comment is sent once, under
// the uuid made here); comments with files are sent directly.
import { keepPreviousData, useInfiniteQuery, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef } from "react";
import { useEnvironmentChannel, type ChannelId } from "../../core/push";
import { generateUuid } from "../../core/db";
import { abortMultipartUpload, isLargeFile, uploadFile, type MultipartSession } from "../../outbox";
import { cardStore } from "../page-cards";
import { listCardComments, postCommentForm, updateCommentForm, type CommentMention } from "./comment-api";
import { COMMENT_PAGE_SIZE, flattenComments, mergeComment, serviceCount, type CommentPage, type CommentPages } from "./comment-list-cache";
import { commentCard, countedBy, deleteComment, setServiceCount } from "./comment-writes";
import { cardCommentsKey, parseComment, parseComments, type CardComment } from "./comment-record";

type Obj = Record<string, unknown>;

const readComments = (pages: CommentPages) => parseComments(flattenComments(pages));

/**
 * The card's comments, a page at a time from the newest; `fetchNextPage`
 * brings the next older page. The data is every loaded comment once, parsed.
 */
export function useCardComments(cardId: number | null | undefined, options: { enabled?: boolean; limit?: number } = {}) {
  const id = cardId ?? 0;
  const limit = options.limit ?? COMMENT_PAGE_SIZE;
  return useInfiniteQuery({
    queryKey: cardCommentsKey(id),
    queryFn: ({ signal, pageParam }) => listCardComments(id, { cursor: pageParam, limit }, { signal }),
    initialPageParam: null as string | null,
    getNextPageParam: (last: CommentPage) => last.next_cursor ?? undefined,
    // the cache holds the pages as the service sent them; the view reads one list
    select: readComments,
    enabled: (options.enabled ?? true) && id > 0,
    placeholderData: keepPreviousData,
    staleTime: 30_000,
    refetchOnWindowFocus: false,
  });
}

/** Adds the comments of the newest page that no cached page holds (a page comes oldest first). */
export async function catchUpComments(client: QueryClient, cardId: number): Promise<boolean> {
  const key = cardCommentsKey(cardId);
  if (!client.getQueryData(key)) return false;
  const newest = await listCardComments(cardId, { cursor: null, limit: COMMENT_PAGE_SIZE });
  client.setQueryData(key, (cache: unknown) => newest.data.reduce((current: unknown, comment) => mergeComment(current, comment as Obj).cache, cache));
  return true;
}

/**
 * After every subscription of the card's environment channel (the first, each
 * after a reconnect): the comments made before it was confirmed, which no push
 * brought, once the first read is in.
 */
export function useCommentsCatchUp(cardId: number, companyId: ChannelId, environmentId: ChannelId, enabled: boolean): void {
  const client = useQueryClient();
  const wanted = useRef(false);
  const run = useCallback(() => {
    wanted.current = true;
    if (!enabled || cardId <= 0 || !client.getQueryData(cardCommentsKey(cardId))) return;
    wanted.current = false;
    catchUpComments(client, cardId).catch(() => undefined);
  }, [client, cardId, enabled]);
  const held = useCardComments(cardId, { enabled }).data !== undefined;
  useEffect(() => {
    if (held && wanted.current) run();
  }, [held, run]);
  useEnvironmentChannel(enabled ? companyId : null, environmentId, {}, { onSubscribed: run });
}

export interface CreateCommentVars {
  message: string;
  user_name: string;
  user_id: number;
  card_id: number;
  enterprise_id: number | string;
  files: File[];
  mentions: CommentMention[];
  /** The comment's uuid, when the caller shows it as pending under that id; else a new one. */
  uuid?: string;
  /** Whole percent of the large files' bytes sent. */
  onUploadProgress?: (percent: number) => void;
  signal?: AbortSignal;
}

/** Uploads the large files at once, reporting their summed bytes; a failure aborts every session opened. */
async function uploadLargeFiles(files: File[], vars: CreateCommentVars): Promise<{ path: string; name: string }[]> {
  const total = files.reduce((sum, f) => sum + f.size, 0);
  const loaded = new Map<File, number>();
  const sessions: MultipartSession[] = [];
  try {
    return await Promise.all(
      files.map(async (file) => {
        const stored = await uploadFile({
          file,
          folder: "files",
          ...(vars.signal ? { signal: vars.signal } : {}),
          onSession: (session) => {
            if (session) sessions.push(session);
          },
          onUploadProgress: (p) => {
            loaded.set(file, p.loaded);
            const sum = [...loaded.values()].reduce((a, b) => a + b, 0);
            vars.onUploadProgress?.(total > 0 ? Math.floor((sum / total) * 100) : 0);
          },
        });
        return { path: stored.path, name: file.name };
      }),
    );
  } catch (error) {
    await Promise.allSettled(sessions.map((s) => abortMultipartUpload(s)));
    throw error;
  }
}

/** Writes the service's answer into the caches: its comment into the list, its count onto the card. */
function applyAnswer(client: QueryClient, cardId: number, answer: unknown, cardUuid?: string) {
  const comment = parseComment((answer as Obj | null)?.data);
  if (comment) client.setQueryData(cardCommentsKey(cardId), (cache: unknown) => mergeComment(cache, (answer as Obj).data as Obj).cache);
  const count = serviceCount(answer);
  if (count !== undefined) setServiceCount(cardStore.caches, cardId, count, cardUuid);
}

export function useCreateComment(cardId: number, cardUuid?: string) {
  const client = useQueryClient();
  return useMutation({
    // the outbox keeps a comment made offline; the mutation must not wait for the network itself
    networkMode: "always",
    mutationFn: async (vars: CreateCommentVars) => {
      const uuid = vars.uuid ?? generateUuid();
      // shown at once; the service's count replaces it when the answer comes
      let answer: unknown;
      if (vars.files.length === 0) {
        const write = await cardStore.writes.write({
          card: commentCard(cardId, cardUuid),
          patch: countedBy(1),
          send: { op: "comment-create", cardId, uuid, message: vars.message, userName: vars.user_name, mentions: vars.mentions },
        });
        answer = await write.answer;
      } else {
        answer = await cardStore.writes.direct({
          cards: [commentCard(cardId, cardUuid)],
          patch: countedBy(1),
          send: async () => {
            const large = vars.files.filter(isLargeFile);
            const stored = large.length > 0 ? await uploadLargeFiles(large, vars) : [];
            return postCommentForm(
              { cardId, uuid, message: vars.message, userName: vars.user_name, mentions: vars.mentions, attachments: vars.files.filter((f) => !isLargeFile(f)), stored },
              vars.signal ? { signal: vars.signal } : undefined,
            );
          },
        });
      }
      applyAnswer(client, cardId, answer, cardUuid);
      return answer;
    },
    onSettled: () => {
      void client.invalidateQueries({ queryKey: cardCommentsKey(cardId), refetchType: "active" });
      void cardStore.caches.invalidateCardQueries([], { scopes: [["environment-board"], ["pipeline-cards-by-column"]], includeCardDataV2: false, refetchType: "none" });
    },
  });
}

export interface EditCommentVars {
  commentId: number;
  message: string;
  files: File[];
  deleteIds: number[];
  mentionIds: number[];
}

export function useEditComment(cardId: number) {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: async (vars: EditCommentVars) => {
      const answer =
        vars.files.length > 0
          ? await updateCommentForm(vars)
          : await cardStore.cardQueue.cardFieldViaQueue({
              op: "comment-update",
              cardId,
              commentId: vars.commentId,
              message: vars.message,
              mentions: vars.mentionIds,
              deleteAttachmentIds: vars.deleteIds,
            });
      applyAnswer(client, cardId, answer);
      return answer;
    },
    onSettled: () => void client.invalidateQueries({ queryKey: cardCommentsKey(cardId), refetchType: "active" }),
  });
}

export function useDeleteComment(cardId: number, cardUuid?: string) {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: (comment: CardComment) => deleteComment(cardStore, cardId, cardUuid, comment),
    onSettled: () => {
      void client.invalidateQueries({ queryKey: cardCommentsKey(cardId), refetchType: "active" });
      void cardStore.caches.invalidateCardQueries([], { scopes: [["environment-board"], ["pipeline-cards-by-column"]], includeCardDataV2: false, refetchType: "inactive" });
    },
  });
}
