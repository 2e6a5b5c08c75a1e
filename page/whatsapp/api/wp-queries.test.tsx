import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../core/api";
import type { ThreadData } from "../live/thread-cache";
import { whatsappKeys } from "./wp-keys";
import { useEditWpMessage, useReactToWpMessage } from "./wp-queries";
import { whatsappService } from "./wp-service";

const CARD = whatsappKeys.cardMessages(10);
const THREAD = whatsappKeys.contactMessages(3, "c-1");
const hints = { numberId: 1, conversationId: 5, messageId: 7, cardId: 10, environmentId: 3, contactId: "c-1" };

let client: QueryClient;
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
const messageIn = (key: readonly string[]) => client.getQueryData<ThreadData>(key)!.pages[0]!.data.messages[0]!;

beforeEach(() => {
  client = new QueryClient({ defaultOptions: { mutations: { retry: false } } });
  for (const key of [CARD, THREAD]) {
    client.setQueryData<ThreadData>(key, {
      pages: [{ data: { messages: [{ id: 7, content: "antes", reactions: { contact: { emoji: "👍" } } }] } }],
      pageParams: [undefined],
    });
  }
});

describe("optimistic edit and reaction", () => {
  it("shows an edit at once and keeps the service's text", async () => {
    let answer!: (value: { data: { content: string } }) => void;
    vi.spyOn(whatsappService, "editWpMessage").mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const { result } = renderHook(() => useEditWpMessage(), { wrapper });
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.mutateAsync({ ...hints, payload: { content: "depois" } });
    });
    await vi.waitFor(() => expect(messageIn(THREAD)).toMatchObject({ content: "depois" }));
    expect(messageIn(CARD).edited_at).toBeTruthy();
    await act(async () => {
      answer({ data: { content: "depois (servidor)" } });
      await done;
    });
    expect(messageIn(CARD).content).toBe("depois (servidor)");
  });

  it("puts the thread back when an edit is refused", async () => {
    vi.spyOn(whatsappService, "editWpMessage").mockRejectedValue(new ApiError(403, "Sem acesso"));
    const { result } = renderHook(() => useEditWpMessage(), { wrapper });
    await act(async () => {
      await result.current.mutateAsync({ ...hints, payload: { content: "depois" } }).catch(() => undefined);
    });
    expect(messageIn(CARD).content).toBe("antes");
    expect(client.getQueryState(CARD)!.isInvalidated).toBe(true);
  });

  it.each([
    ["❤️", { emoji: "❤️" }],
    ["", null],
  ])("a reaction %j keeps the contact's and sets mine to %j", async (reaction, me) => {
    let answer!: () => void;
    vi.spyOn(whatsappService, "reactToWpMessage").mockReturnValue(new Promise((resolve) => (answer = () => resolve(undefined))));
    const { result } = renderHook(() => useReactToWpMessage(), { wrapper });
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.mutateAsync({ ...hints, payload: { reaction } });
    });
    await vi.waitFor(() => expect(messageIn(CARD).reactions).toMatchObject({ contact: { emoji: "👍" }, me: me ? expect.objectContaining(me) : null }));
    await act(async () => {
      answer();
      await done;
    });
  });
});
