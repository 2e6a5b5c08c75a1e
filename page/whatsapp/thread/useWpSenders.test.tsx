import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import { useRef, useState, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../core/api";
import { whatsappService } from "../api/wp-service";
import type { LocalSentMessages, SentQuote } from "./thread-merge";
import { RECONCILE_MS, refreshVideoAttachments, useWpSenders } from "./useWpSenders";

const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={new QueryClient()}>{children}</QueryClientProvider>;

function useHarness() {
  const [local, setLocal] = useState<LocalSentMessages>({});
  const quotes = useRef(new Map<string, SentQuote>());
  const senders = useWpSenders({
    numberId: 1,
    conversationId: 5,
    setLocalSentMessages: setLocal,
    sentQuotedRef: quotes,
    simulateTypingBeforeSend: () => Promise.resolve(),
    invalidation: (key) => ({ environmentId: 3, contactId: key }),
  });
  return { local: local["c-1"] ?? [], senders };
}

beforeEach(() => vi.useFakeTimers({ shouldAdvanceTime: true }));
afterEach(() => vi.useRealTimers());

describe("optimistic sending", () => {
  it("shows a text as pending at once, then takes the service's id and state, and leaves after a while", async () => {
    let answer!: (value: { data: { id: number } }) => void;
    vi.spyOn(whatsappService, "sendWpText").mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const { result } = renderHook(useHarness, { wrapper });
    let sent!: Promise<void>;
    act(() => {
      sent = result.current.senders.sendTextMessage("c-1", "Olá!");
    });
    expect(result.current.local).toEqual([expect.objectContaining({ text: "Olá!", status: "pending", side: "me" })]);
    await vi.waitFor(() => expect(result.current.senders.isSending).toBe(true));
    await act(async () => {
      answer({ data: { id: 77 } });
      await sent;
    });
    expect(result.current.local).toEqual([expect.objectContaining({ id: "77", status: "sent" })]);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(RECONCILE_MS);
    });
    expect(result.current.local).toEqual([]);
  });

  it("fails with a retry that keeps the message's id and place", async () => {
    const send = vi
      .spyOn(whatsappService, "sendWpText")
      .mockRejectedValueOnce(new ApiError(500, "Request failed with status code 500"))
      .mockResolvedValueOnce({ data: { id: "s-1", status: "delivered" } });
    const { result } = renderHook(useHarness, { wrapper });
    await act(() => result.current.senders.sendTextMessage("c-1", "primeira"));
    const failed = result.current.local[0]!;
    expect(failed).toMatchObject({ status: "failed", errorMessage: null });
    expect(failed.retry).toBeTypeOf("function");

    await act(async () => {
      failed.retry!();
      await vi.waitFor(() => expect(send).toHaveBeenCalledTimes(2));
    });
    await vi.waitFor(() => expect(result.current.local).toEqual([expect.objectContaining({ id: "s-1", status: "delivered" })]));
    expect(result.current.local[0]!.retry).toBeUndefined();
  });

  it("drops a message refused as a video over the limit, with no retry", async () => {
    vi.spyOn(whatsappService, "sendWpText").mockRejectedValue(new ApiError(422, "Vídeo acima de 16 MB"));
    const { result } = renderHook(useHarness, { wrapper });
    await act(() => result.current.senders.sendTextMessage("c-1", "x"));
    expect(result.current.local).toEqual([]);
  });

  it("sends the page's own id with a text, so the service can echo it", async () => {
    const send = vi.spyOn(whatsappService, "sendWpText").mockResolvedValue({ data: { id: "s-9" } });
    const { result } = renderHook(useHarness, { wrapper });
    await act(() => result.current.senders.sendTextMessage("c-1", "oi"));
    const clientId = send.mock.lastCall![3];
    expect(clientId).toMatch(/^[0-9a-f-]{36}$/);
    expect(result.current.local[0]).toMatchObject({ id: "s-9", clientMessageId: clientId });
  });

  it("turns a video over 16 MB away before uploading it, and drops it", async () => {
    const upload = vi.spyOn(whatsappService, "sendWpMedia");
    const { result } = renderHook(useHarness, { wrapper });
    const video = new File([new Uint8Array(16 * 1024 * 1024 + 1)], "filme.mp4", { type: "video/mp4" });
    await act(() => result.current.senders.sendMediaFile("c-1", video));
    expect(upload).not.toHaveBeenCalled();
    expect(result.current.local).toEqual([]);
  });

  it("sends the text, then the files, then the template's attachments, one after the other", async () => {
    const order: string[] = [];
    vi.spyOn(whatsappService, "sendWpText").mockImplementation(async (_n, _c, content) => (order.push(`text:${content}`), { data: { id: "t" } }));
    vi.spyOn(whatsappService, "sendWpMedia").mockImplementation(async (_n, _c, body) => (order.push(`media:${"url" in body ? body.url : (body.file as File).name}`), { data: { id: body.type } }));
    const { result } = renderHook(useHarness, { wrapper });
    await act(() =>
      result.current.senders.sendAll("c-1", {
        text: "segue",
        files: [new File(["a"], "a.pdf", { type: "application/pdf" }), new File(["b"], "b.png", { type: "image/png" })],
        urlAttachments: [{ url: "https://cdn.example/v.mp4", type: "video" }],
      }),
    );
    expect(order).toEqual(["text:segue", "media:a.pdf", "media:b.png", "media:https://cdn.example/v.mp4"]);
  });
});

describe("template videos", () => {
  it("take the fresh template's video addresses in order and keep the rest", () => {
    const stored = [
      { url: "old-v1", type: "video" as const },
      { url: "img", type: "image" as const },
      { url: "old-v2", type: "video" as const },
    ];
    const fresh = { id: "1", title: "", content: "", attachments: [{ url: "new-v1", type: "video" as const, fileName: "v1.mp4" }, { url: "doc", type: "document" as const }] };
    expect(refreshVideoAttachments(stored, fresh).map((attachment) => attachment.url)).toEqual(["new-v1", "img", "old-v2"]);
  });
});
