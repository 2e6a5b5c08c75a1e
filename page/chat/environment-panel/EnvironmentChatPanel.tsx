import { useQuery } from "@tanstack/react-query";
import { Loader2, MessageSquare, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { safeImageSrc } from "../../core/links";
import { Button } from "../../core/ui/button";
import { chatSchemas, type ChatSummary } from "../api/chat-records";
import { chatService } from "../api/chat-service";
import { ChatComposer } from "../composer";
import { useMessageTasks } from "../sending/message-task-slot";
import { ChatMessages } from "../timeline/ChatMessages";

export const environmentChatKey = (environmentId: number | string | null | undefined) => ["environment-chat", environmentId ?? null] as const;

/** The environment's chat, or null when it has none. */
export function useEnvironmentChat(environmentId: number | null | undefined) {
  return useQuery({
    queryKey: environmentChatKey(environmentId),
    queryFn: async (): Promise<ChatSummary | null> => {
      const answer = (await chatService.getEnvironmentChat(environmentId!)) as { data?: unknown } | null;
      const parsed = chatSchemas().chatSummarySchema.safeParse(answer?.data);
      return parsed.success ? parsed.data : null;
    },
    enabled: environmentId !== null && environmentId !== undefined,
  });
}

export interface PanelEnvironment {
  id: number;
  name?: string | null;
  photo?: string | null;
  color?: string | null;
}

/** A picture when the value is an address, else the emoji itself; a colour dot without either. */
export function PanelIcon({ chat, environment }: { chat: ChatSummary | null | undefined; environment: PanelEnvironment }) {
  const avatar = (chat?.avatar ?? {}) as { photo?: string | null; color?: string | null };
  const photo = avatar.photo || environment.photo || "";
  if (photo) {
    if (photo.includes("/") || photo.includes("http")) {
      const src = safeImageSrc(photo);
      return src ? <img data-slot="panel-icon" src={src} alt={chat?.name || environment.name || "Chat"} className="size-6 rounded-full object-cover" /> : null;
    }
    return (
      <span data-slot="panel-icon" className="text-base">
        {photo}
      </span>
    );
  }
  const color = avatar.color || environment.color;
  if (color) return <span data-slot="panel-icon" className="size-2.5 rounded-full" style={{ background: color }} />;
  return <MessageSquare data-slot="panel-icon" className="size-4 text-muted-foreground" aria-hidden="true" />;
}

export interface EnvironmentChatPanelProps {
  environment: PanelEnvironment;
  onClose: () => void;
}

/** The environment's chat beside its views: the compact timeline with its composer, or why there is none. */
export function EnvironmentChatPanel({ environment, onClose }: EnvironmentChatPanelProps) {
  const { t } = useTranslation();
  const query = useEnvironmentChat(environment.id);
  const tasks = useMessageTasks();
  const chat = query.data ?? null;
  return (
    <section data-slot="environment-chat" aria-label={t("chat_page.environment_panel.title", "Conversas do ambiente")} className="flex h-full min-h-0 flex-col rounded-lg border bg-background">
      <header className="flex items-center gap-2 border-b px-3 py-2">
        <PanelIcon chat={chat} environment={environment} />
        <h2 className="min-w-0 flex-1 truncate text-sm font-semibold">{t("chat_page.environment_panel.title", "Conversas do ambiente")}</h2>
        <Button size="icon" variant="ghost" aria-label={t("chat_page.environment_panel.close", "Fechar painel de chat")} onClick={onClose}>
          <X className="size-4" aria-hidden="true" />
        </Button>
      </header>
      <div className="flex min-h-0 flex-1 flex-col">
        {query.isLoading ? (
          <p className="flex flex-1 items-center justify-center gap-2 text-sm text-muted-foreground">
            <Loader2 className="size-4 animate-spin" aria-hidden="true" />
            {t("chat_page.environment_panel.loading", "Carregando chat...")}
          </p>
        ) : chat ? (
          <ChatMessages chatId={chat.id} compact composer={<ChatComposer chat={chat} />} tasks={tasks ?? undefined} />
        ) : (
          <div className="flex flex-1 flex-col items-center justify-center gap-1 p-6 text-center text-sm">
            <p className="font-medium">{t("chat_page.sidebar.empty", "Nenhuma conversa encontrada")}</p>
            <p className="text-muted-foreground">{t("chat_page.environment_panel.no_chat", "Este ambiente ainda não possui um canal de chat associado.")}</p>
          </div>
        )}
      </div>
    </section>
  );
}
