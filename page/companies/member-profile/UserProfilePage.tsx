import { formatDistanceToNow } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import { ArrowLeft, Link2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate, useParams } from "react-router";
import { useAuth } from "../../auth";
import { getLetterColor } from "../../core/components/avatar-palette";
import { UserAvatar } from "../../core/components/UserAvatar";
import { memberShareLink } from "../../core/links";
import { Badge, Button } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseMembers } from "../members/members-api";
import { roleWord } from "../members/member-rules";
import { roleLabel } from "../members/role-labels";
import { coverGradient } from "./cover";
import { useMemberProfile } from "./profile-api";
import { ShowMoreList } from "./ShowMoreList";
import { parseWireTime } from "../../core/time";

function elapsed(value: string | null | undefined, language: string): string {
  const date = parseWireTime(value);
  if (!date) return "";
  return formatDistanceToNow(date, { addSuffix: true, locale: language.startsWith("en") ? enUS : ptBR });
}

const capitalised = (name: string) => name.replace(/(^|\s)\p{L}/gu, (letter) => letter.toUpperCase());

function Skeleton() {
  return (
    <div aria-busy="true" className="animate-pulse">
      <div className="h-40 bg-muted" />
      <div className="-mt-10 ml-8 size-20 rounded-full border-4 border-background bg-muted" />
      <div className="grid gap-4 p-8 md:grid-cols-2">
        <div className="h-40 rounded-xl bg-muted" />
        <div className="h-40 rounded-xl bg-muted" />
      </div>
    </div>
  );
}

function Card({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <section className="rounded-xl border bg-white p-5">
      <h2 className="mb-3 font-display text-sm font-semibold">{title}</h2>
      {children}
    </section>
  );
}

/** One person of the current company: cover, role, recent activity and cards, and who they work with. */
export default function UserProfilePage() {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const { user_id: userId } = useParams();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id;
  const members = useEnterpriseMembers(companyId);
  const profile = useMemberProfile(companyId, userId);
  const membersPath = `/c/${enterprise?.uuid ?? ""}/settings/members`;

  // Reached from inside the application: one step back; opened from a link: the members page.
  const back = () => (location.key !== "default" ? void navigate(-1) : void navigate(membersPath));

  if (companyId === undefined || members.isLoading || profile.isLoading) return <Skeleton />;

  const listed = members.data?.find((member) => String(member.user.id) === userId);
  const answer = profile.data?.member;
  const name = (listed ? listed.user.name : answer?.name) ?? "";
  const letter = (listed?.user.color_icon_enterprise?.letter ?? name.trim()[0] ?? "?").toUpperCase();
  const color = listed?.user.color_icon_enterprise?.color ?? getLetterColor(name.trim()[0] ?? "");
  const person = listed
    ? { name, email: listed.user.email ?? "", photo: listed.user.profile_photo_path ?? null, role: profile.data?.member?.role, active: true }
    : answer
      ? { name, email: answer.email ?? "", photo: answer.avatar ?? null, role: answer.role, active: answer.active !== false }
      : null;

  if (!person) {
    const failed = members.isError;
    return (
      <div className="flex flex-col items-center gap-2 p-16 text-center">
        <p className="font-display text-lg font-semibold">{failed ? "Erro ao carregar" : "Membro não encontrado"}</p>
        <p className="text-sm text-muted-foreground">
          {failed ? "Não foi possível carregar este perfil. Tente novamente." : "Não encontramos este membro na empresa."}
        </p>
        <div className="mt-2 flex gap-2">
          <Button type="button" variant="outline" onClick={back}>
            {t("back_text", "Voltar")}
          </Button>
          {failed && (
            <Button type="button" onClick={() => void members.refetch()}>
              {t("try_again", "Tentar novamente")}
            </Button>
          )}
        </div>
      </div>
    );
  }

  const role = roleWord(person.role);
  const copy = async () => {
    await navigator.clipboard.writeText(memberShareLink(enterprise?.uuid ?? "", userId ?? ""));
    toast.success(t("link_copied_successfully", "Link copiado com sucesso!"));
  };
  const pill = <Badge variant="outline" data-slot="role-pill">{roleLabel(role)}</Badge>;
  const data = profile.data;

  return (
    <div data-slot="member-profile">
      <div className="relative h-40" style={{ background: coverGradient(color) }} data-slot="profile-cover">
        <div className="absolute inset-x-4 top-4 flex justify-between">
          <Button type="button" variant="secondary" size="sm" onClick={back}>
            <ArrowLeft className="size-4" />
            {t("back_text", "Voltar")}
          </Button>
          <Button type="button" variant="secondary" size="sm" onClick={() => void copy()}>
            <Link2 className="size-4" />
            {t("copy_link", "Copiar link")}
          </Button>
        </div>
      </div>
      <div className="relative z-10 -mt-10 flex flex-col gap-2 px-8">
        <span className="w-fit rounded-full border-4 border-background bg-background">
          <UserAvatar user={{ name: person.name, profile_photo_path: person.photo, color_icon_enterprise: { letter, color } }} size="xl" disableTooltip skipIdentityLookup />
        </span>
        <h1 className="flex items-center gap-2 font-display text-2xl font-semibold">
          {person.name ? capitalised(person.name) : t("without_a_name", "Sem nome")}
          {String(user?.id) === userId && <Badge variant="secondary">{t("you_text", "Você")}</Badge>}
        </h1>
        <div>{pill}</div>
      </div>
      {!person.active && (
        <p className="mx-8 mt-6 rounded-lg border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-900">Esta pessoa não faz mais parte da empresa.</p>
      )}
      <div className="grid gap-4 p-8 lg:grid-cols-[minmax(0,1fr)_300px]">
        {person.active && (
          <div className="flex flex-col gap-4">
            <Card title={t("member_profile.recent_activity", "Atividades recentes")}>
              <ShowMoreList
                label={t("member_profile.recent_activity", "Atividades recentes")}
                items={data?.recent_activity ?? []}
                empty={t("member_profile.no_activity", "Nenhuma atividade recente.")}
                render={(activity, index) => (
                  <li key={index} data-slot="activity" className="flex items-baseline gap-2 py-2 text-sm">
                    <span className="text-muted-foreground">{t(`member_profile.activity_${activity.action}`, activity.action)}</span>
                    <span className="min-w-0 flex-1 truncate font-medium">{activity.target_name}</span>
                    <span className="shrink-0 text-xs text-muted-foreground">{elapsed(activity.created_at, i18n.language)}</span>
                  </li>
                )}
              />
            </Card>
            <Card title={t("member_profile.tasks_of", "Tarefas de {{name}}", { name: person.name })}>
              <ShowMoreList
                label={t("member_profile.tasks_of", "Tarefas de {{name}}", { name: person.name })}
                items={data?.tasks ?? []}
                empty={t("member_profile.no_tasks", "Nenhuma tarefa ainda.")}
                render={(task) => (
                  <li key={task.id} data-slot="task" className="flex items-baseline gap-2 py-2 text-sm">
                    <span className="min-w-0 flex-1 truncate font-medium">{task.title}</span>
                    <span className="shrink-0 text-xs text-muted-foreground">{task.environment_name}</span>
                    <span className="shrink-0 text-xs text-muted-foreground">{elapsed(task.updated_at, i18n.language)}</span>
                  </li>
                )}
              />
            </Card>
          </div>
        )}
        <div className="flex flex-col gap-4">
          <Card title={t("e_mail", "E-mail")}>
            {person.email ? (
              <a className="text-sm text-vorn underline-offset-2 hover:underline" href={`mailto:${person.email}`}>
                {person.email}
              </a>
            ) : (
              <p className="text-sm text-muted-foreground">Sem email.</p>
            )}
          </Card>
          <Card title={t("member_profile.membership_type", "Tipo de associação")}>{pill}</Card>
          {person.active && (
            <>
              <Card title={t("member_profile.top_collaborators", "Principais colaboradores")}>
                {(data?.collaborators ?? []).length === 0 ? (
                  <p className="text-sm text-muted-foreground">Ainda não há colaboradores!</p>
                ) : (
                  <ul className="flex flex-col gap-1">
                    {data?.collaborators.map((collaborator) => (
                      <li key={collaborator.user_id}>
                        <button
                          type="button"
                          className="flex w-full items-center gap-2 rounded-md px-1 py-1 text-left text-sm hover:bg-muted"
                          onClick={() => void navigate(`/c/${enterprise?.uuid ?? ""}/member/${collaborator.user_id}`)}
                        >
                          <UserAvatar user={{ id: collaborator.user_id, name: collaborator.name, profile_photo_path: collaborator.avatar }} size="sm" disableTooltip />
                          {collaborator.name}
                        </button>
                      </li>
                    ))}
                  </ul>
                )}
              </Card>
              <Card title={t("member_profile.team_spaces", "Espaços de equipe")}>
                {(data?.environments ?? []).length === 0 ? (
                  <p className="text-sm text-muted-foreground">Nenhum espaço de equipe.</p>
                ) : (
                  <ul className="flex flex-col gap-1.5">
                    {data?.environments.map((environment) => (
                      <li key={environment.id} className="flex items-center gap-2 text-sm">
                        <span className="size-2.5 rounded-full" style={{ backgroundColor: environment.color ?? "#a1a1aa" }} />
                        {environment.name}
                      </li>
                    ))}
                  </ul>
                )}
              </Card>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
