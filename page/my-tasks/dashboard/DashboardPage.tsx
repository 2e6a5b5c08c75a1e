// The company's home page: a greeting, four counters, today's agenda, the
// person's priorities, recent conversations and quick links.
import { CalendarDays, CheckSquare, Clock, Flag, Folder, Lock, MessageCircle, MessagesSquare, NotebookPen, Sparkles, Users, type LucideIcon } from "lucide-react";
import { motion } from "motion/react";
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Link, useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { priorityOptions, TaskStatusControl, useMinuteTick, useTaskDetails } from "../../cards";
import { useChatContext, type ChatSummary } from "../../chat";
import { useEnterpriseContext } from "../../companies";
import { UserAvatar } from "../../core/components/UserAvatar";
import { DashboardSkeleton } from "../../core/routes/skeletons";
import { cn } from "../../core/ui";
import { useEnvironmentContext, useFoldersQuery, type Environment } from "../../environments";
import { PageShell } from "../../layout";
import { useDashboardInfo, type DashboardTask } from "./dashboard-api";
import { conclusionOf, currentTime, countUpValue, COUNT_UP_MS, dueLabel, enrichTasks, greetingOf, letterColor, meetingsCounter, recentChats, unreadText } from "./dashboard-model";

export default function DashboardPage() {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const userId = user ? Number(user.id) : undefined;
  const query = useDashboardInfo(userId, enterprise?.uuid);
  const folders = useFoldersQuery(enterprise?.id, userId).data;
  // redrawn at every minute, the labels against the time of that drawing
  useMinuteTick();
  const now = currentTime();
  const info = query.data;
  const environments = useMemo(() => folders?.environments ?? [], [folders]);
  const everyEnvironment = useMemo(() => [...(folders?.environments ?? []), ...(folders?.folders.flatMap((f) => f.environments) ?? [])], [folders]);
  const agenda = useMemo(() => enrichTasks(info?.agenda ?? [], environments), [info, environments]);
  const priorities = useMemo(() => enrichTasks(info?.priorities ?? [], environments), [info, environments]);
  const base = `/c/${enterprise?.uuid ?? ""}`;
  const [greetingKey, greeting] = greetingOf(now.getHours());
  const firstName = typeof user?.name === "string" ? user.name.trim().split(/\s+/)[0] : "";

  return (
    <PageShell documentTitle={`${enterprise?.name || t("company_text", "Empresa")} | Vorn`}>
      <div data-slot="dashboard" className="mx-auto flex w-full max-w-6xl flex-col gap-6 p-6">
        <header>
          <h1 className="text-2xl font-semibold">
            {t(greetingKey, greeting)}
            {firstName ? `, ${firstName}` : ""} 👋
          </h1>
          <p className="text-sm text-muted-foreground">{t("welcome_to_vorn", "Aqui está um resumo do que acontece hoje no Vorn App.")}</p>
        </header>
        <section className="flex flex-col gap-3">
          <h2 className="text-sm font-semibold tracking-wide text-muted-foreground uppercase">{t("overview_text", "Visão geral")}</h2>
          {info ? <Counters info={info} now={now} /> : <DashboardCountersSkeleton />}
        </section>
        {info ? (
          <div className="grid gap-4 md:grid-cols-3">
            <TaskPanel
              slot="dashboard-agenda"
              delay={0.1}
              title={t("today_agenda", "Calendário")}
              count={agenda.length}
              tasks={agenda}
              now={now}
              trailing="due"
              environments={everyEnvironment}
              empty={[t("no_agenda_items", "Sua agenda está limpa"), t("no_agenda_items_desc", "Não há tarefas agendadas para hoje.")]}
              link={{ to: `${base}/my-tasks/calendar`, label: t("view_full_agenda", "Ver agenda completa") }}
            />
            <TaskPanel
              slot="dashboard-priorities"
              delay={0.16}
              title={t("my_priorities", "Minhas prioridades")}
              tasks={priorities}
              now={now}
              trailing="priority"
              environments={everyEnvironment}
              empty={[t("no_priority_items", "Tudo sob controle"), t("no_priority_items_desc", "Nenhuma prioridade urgente definida para hoje.")]}
              link={{ to: `${base}/my-tasks/list`, label: t("view_all_tasks", "Ver todas as tarefas") }}
            />
            <RecentConversations base={base} now={now} userId={userId} />
          </div>
        ) : (
          <DashboardSkeleton />
        )}
        <QuickAccess base={base} />
      </div>
    </PageShell>
  );
}

function DashboardCountersSkeleton() {
  return (
    <div data-slot="dashboard-counters-skeleton" className="grid grid-cols-2 gap-3 md:grid-cols-4">
      {Array.from({ length: 4 }, (_, i) => (
        <div key={i} className="h-24 animate-pulse rounded-xl bg-muted" />
      ))}
    </div>
  );
}

/** A number counting up from 0 to its value. */
function CountUp({ value }: { value: number }) {
  const [shown, setShown] = useState(() => countUpValue(value, 0));
  useEffect(() => {
    let frame = 0;
    const start = performance.now();
    const step = (at: number) => {
      const elapsed = at - start;
      setShown(countUpValue(value, elapsed));
      if (elapsed < COUNT_UP_MS) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [value]);
  return <span className="tabular-nums">{shown}</span>;
}

const COUNTER_TONES = {
  blue: "bg-blue-50 text-blue-700 dark:bg-blue-950 dark:text-blue-300",
  amber: "bg-amber-50 text-amber-700 dark:bg-amber-950 dark:text-amber-300",
  violet: "bg-violet-50 text-violet-700 dark:bg-violet-950 dark:text-violet-300",
  green: "bg-green-50 text-green-700 dark:bg-green-950 dark:text-green-300",
} as const;

function Counters({ info, now }: { info: NonNullable<ReturnType<typeof useDashboardInfo>["data"]>; now: Date }) {
  const { t } = useTranslation();
  const meetings = meetingsCounter(info.meets, now);
  const counters: { slot: string; icon: LucideIcon; label: string; value: number; note?: string; tone: keyof typeof COUNTER_TONES }[] = [
    { slot: "progress", icon: Clock, label: t("ongoing_business", "Itens em progresso"), value: info.progress_cards, tone: "blue" },
    { slot: "pending", icon: CheckSquare, label: t("pending_tasks", "Itens pendentes"), value: info.pending_cards, tone: "amber" },
    { slot: "meetings", icon: Users, label: t("meetings", "Reuniões"), value: meetings.value, note: meetings.note === "today" ? t("dashboard_note_today", "hoje") : t("dashboard_note_this_week", "na semana"), tone: "violet" },
    { slot: "unread", icon: MessageCircle, label: t("unread_messages", "Mensagens não lidas"), value: info.unread_messages, tone: "green" },
  ];
  return (
    <div data-slot="dashboard-counters" className="grid grid-cols-2 gap-3 md:grid-cols-4">
      {counters.map((c, i) => (
        <motion.div
          key={c.slot}
          data-slot="dashboard-counter"
          data-counter={c.slot}
          initial={{ opacity: 0, y: 14 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.4, delay: 0.07 * i }}
          className="flex flex-col gap-1 rounded-xl border bg-white p-4 dark:bg-(--d2)"
        >
          <span className={cn("flex size-8 items-center justify-center rounded-lg", COUNTER_TONES[c.tone])}>
            <c.icon className="size-4" />
          </span>
          <span className="text-sm text-muted-foreground">{c.label}</span>
          <span className="flex items-baseline gap-1.5">
            <strong data-slot="dashboard-counter-value" data-value={c.value} className="text-2xl">
              <CountUp value={c.value} />
            </strong>
            {c.note && <span className="text-xs text-muted-foreground">{c.note}</span>}
          </span>
        </motion.div>
      ))}
    </div>
  );
}

const TONE_CLASSES = { red: "text-red-600", green: "text-green-600", gray: "text-gray-500" } as const;

interface TaskPanelProps {
  slot: string;
  delay: number;
  title: string;
  count?: number;
  tasks: DashboardTask[];
  now: Date;
  trailing: "due" | "priority";
  environments: Environment[];
  empty: [string, string];
  link: { to: string; label: string };
}

function TaskPanel(p: TaskPanelProps) {
  const { t } = useTranslation();
  const { openTask } = useTaskDetails();
  const { handleEnvironmentChange } = useEnvironmentContext();
  const open = (task: DashboardTask) => {
    const environment = task.environment ? p.environments.find((e) => e.id === task.environment!.id) : undefined;
    if (environment) handleEnvironmentChange(environment);
    openTask(task.uuid || String(task.id), task.title);
  };
  return (
    <motion.section
      data-slot={p.slot}
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      transition={{ delay: p.delay }}
      className="flex h-[480px] flex-col rounded-xl border bg-white dark:bg-(--d2)"
    >
      <header className="flex items-center gap-2 border-b px-4 py-3">
        <h3 className="font-semibold">{p.title}</h3>
        {p.count !== undefined && <span className="rounded-full bg-muted px-2 text-xs">{p.count}</span>}
      </header>
      {p.tasks.length === 0 ? (
        <div className="flex flex-1 flex-col items-center justify-center gap-1 p-6 text-center">
          <Sparkles className="size-6 text-muted-foreground" />
          <strong className="text-sm">{p.empty[0]}</strong>
          <span className="text-xs text-muted-foreground">{p.empty[1]}</span>
        </div>
      ) : (
        <ul className="flex-1 divide-y overflow-y-auto">
          {p.tasks.map((task) => {
            const conclusion = conclusionOf(task);
            const due = dueLabel(task, p.now);
            const priority = priorityOptions.find((o) => o.value === task.priority);
            return (
              <li key={task.id} data-slot="dashboard-task" data-task-id={task.id} className="flex items-center gap-2 px-4 py-2">
                <TaskStatusControl item_id={task.id} item_uuid={task.uuid} status={conclusion} statusProgress={task.progress} canEdit />
                <button type="button" className="min-w-0 flex-1 text-left" onClick={() => open(task)}>
                  <span className="block truncate text-sm font-medium">{task.title || t("untitled_task", "Tarefa sem título")}</span>
                  <span className="flex items-center gap-1 text-xs text-muted-foreground">
                    {task.is_private ? (
                      <>
                        <Lock className="size-3" />
                        {t("private_text", "Privado")}
                      </>
                    ) : task.environment ? (
                      <>
                        {task.environment.photo ? <span>{task.environment.photo}</span> : <span className="size-2 rounded-full" style={{ background: task.environment.color || "#cbd5e1" }} />}
                        <span className="truncate">{task.environment.name}</span>
                      </>
                    ) : null}
                  </span>
                </button>
                {p.trailing === "due" ? (
                  <span data-slot="dashboard-due" data-tone={due.tone} className={cn("shrink-0 text-xs font-medium", TONE_CLASSES[due.tone])}>
                    {due.key ? t(due.key, due.text) : due.text}
                  </span>
                ) : (
                  priority && (
                    <span className="inline-flex shrink-0 items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium" style={{ background: `${priority.color}1f`, color: priority.color }}>
                      <Flag className="size-3" />
                      {t(priority.key, priority.value)}
                    </span>
                  )
                )}
              </li>
            );
          })}
        </ul>
      )}
      <Link to={p.link.to} className="border-t px-4 py-2 text-center text-sm text-vorn hover:underline">
        {p.link.label}
      </Link>
    </motion.section>
  );
}

function chatTime(sentAt: string | null | undefined, now: Date, language: string, yesterday: string): string {
  const at = new Date((sentAt ?? "").replace(" ", "T"));
  if (Number.isNaN(at.getTime())) return "";
  const sameDay = (a: Date, b: Date) => a.toDateString() === b.toDateString();
  if (sameDay(at, now)) return at.toLocaleTimeString(language, { hour: "2-digit", minute: "2-digit", hour12: false });
  if (sameDay(at, new Date(now.getTime() - 86_400_000))) return yesterday;
  return at.toLocaleDateString(language, { weekday: "short" });
}

function ChatAvatar({ chat }: { chat: ChatSummary }) {
  if (chat.kind === "direct") return <UserAvatar user={{ id: chat.contact_user_id, name: chat.name, profile_picture: chat.avatar?.photo, color: chat.avatar?.color }} size="sm" disableTooltip />;
  if (chat.kind === "environment") {
    const color = chat.avatar?.color ?? null;
    return (
      <span data-slot="dashboard-chat-letter" className="flex size-8 shrink-0 items-center justify-center rounded-full text-sm font-semibold" style={{ background: color ?? "#71717a", color: letterColor(color) }}>
        {(chat.name ?? "?").trim().charAt(0).toUpperCase()}
      </span>
    );
  }
  return (
    <span className="flex size-8 shrink-0 items-center justify-center rounded-full bg-muted">
      <MessagesSquare className="size-4" />
    </span>
  );
}

function RecentConversations({ base, now, userId }: { base: string; now: Date; userId: number | undefined }) {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const { chats } = useChatContext();
  const recent = useMemo(() => recentChats(Object.values(chats)), [chats]);
  const language = i18n.language.startsWith("pt") ? "pt-BR" : "en";
  return (
    <motion.section data-slot="dashboard-chats" initial={{ opacity: 0 }} animate={{ opacity: 1 }} transition={{ delay: 0.2 }} className="flex h-[480px] flex-col rounded-xl border bg-white dark:bg-(--d2)">
      <header className="border-b px-4 py-3">
        <h3 className="font-semibold">{t("recent_conversations", "Conversas recentes")}</h3>
      </header>
      {recent.length === 0 ? (
        <div className="flex flex-1 flex-col items-center justify-center gap-1 p-6 text-center">
          <MessageCircle className="size-6 text-muted-foreground" />
          <strong className="text-sm">{t("no_recent_chats", "Silêncio por aqui")}</strong>
          <span className="text-xs text-muted-foreground">{t("no_recent_chats_desc", "Suas conversas recentes aparecerão aqui.")}</span>
        </div>
      ) : (
        <ul className="flex-1 divide-y overflow-y-auto">
          {recent.map((chat) => {
            const last = chat.last_message;
            const mine = userId !== undefined && Number((last as { user_id?: unknown; user?: { id?: unknown } } | null | undefined)?.user_id ?? (last as { user?: { id?: unknown } } | null | undefined)?.user?.id) === userId;
            const text = (last?.content as { text?: string } | undefined)?.text ?? "";
            const unread = unreadText(chat.unread_messages);
            return (
              <li key={chat.id}>
                <button type="button" data-slot="dashboard-chat" className="flex w-full items-center gap-2 px-4 py-2 text-left hover:bg-accent" onClick={() => void navigate(`${base}/chat/${encodeURIComponent(String(chat.id))}`)}>
                  <ChatAvatar chat={chat} />
                  <span className="min-w-0 flex-1">
                    <span className="flex items-center gap-2">
                      <span className="flex-1 truncate text-sm font-medium">{chat.name}</span>
                      <span className="shrink-0 text-xs text-muted-foreground">{chatTime(last?.sent_at, now, language, t("chat_page.date.yesterday", "Ontem"))}</span>
                    </span>
                    <span className="flex items-center gap-2">
                      <span className="flex-1 truncate text-xs text-muted-foreground">
                        {mine ? `${t("you_prefix", "Você: ")}` : ""}
                        {text}
                      </span>
                      {unread && (
                        <span data-slot="dashboard-chat-unread" className="shrink-0 rounded-full bg-vorn px-1.5 text-xs text-white">
                          {unread}
                        </span>
                      )}
                    </span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
      <Link to={`${base}/chat`} className="border-t px-4 py-2 text-center text-sm text-vorn hover:underline">
        {t("view_all_conversations", "Ver todas as conversas")}
      </Link>
    </motion.section>
  );
}

function QuickAccess({ base }: { base: string }) {
  const { t } = useTranslation();
  const tiles: { to: string; icon: LucideIcon; label: string }[] = [
    { to: `${base}/my-tasks/list`, icon: CheckSquare, label: t("my_tasks_text", "Minhas tarefas") },
    { to: `${base}/my-tasks/calendar`, icon: CalendarDays, label: t("calendar_text", "Calendário") },
    { to: `${base}/notes`, icon: NotebookPen, label: t("my_notes", "Minhas notas") },
    { to: `${base}/chat`, icon: MessageCircle, label: t("conversations_text", "Conversas") },
    { to: `${base}/environments`, icon: Folder, label: t("environments_text", "Ambientes") },
  ];
  return (
    <section data-slot="dashboard-quick-access" className="flex flex-col gap-3">
      <h2 className="text-sm font-semibold tracking-wide text-muted-foreground uppercase">{t("quick_access", "Acessos rápidos")}</h2>
      <div className="flex flex-wrap gap-6">
        {tiles.map((tile) => (
          <Link key={tile.to} to={tile.to} className="flex w-24 flex-col items-center gap-2 text-center text-sm">
            <span className="flex size-14 items-center justify-center rounded-full border bg-white shadow-sm hover:bg-accent dark:bg-(--d2)">
              <tile.icon className="size-5" />
            </span>
            {tile.label}
          </Link>
        ))}
      </div>
    </section>
  );
}
