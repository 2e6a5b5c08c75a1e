import { useOptionalEnterpriseContext, useEnterpriseMembers } from "../../../companies";
import { UserAvatar } from "../../../core/components/UserAvatar";
import { HoverCard, HoverCardContent, HoverCardTrigger } from "../../../core/ui/hover-card";
import { useTabPeople } from "../suggestion/menu-people";

export interface MentionedPerson {
  id: number;
  name: string;
  email: string;
  photo?: string;
  color?: string;
}

/** The person a mention names: among the environment's people, else the company's users. */
function useMentionedPerson(id: number): MentionedPerson | undefined {
  const people = useTabPeople();
  const company = useOptionalEnterpriseContext()?.enterprise;
  const companyId = company?.id === undefined ? undefined : Number(company.id);
  const inEnvironment = people.find((person) => person.id === id);
  const members = useEnterpriseMembers(inEnvironment ? undefined : companyId).data;
  if (inEnvironment) return { id, name: inEnvironment.name, email: inEnvironment.email, photo: inEnvironment.photo, color: inEnvironment.icon.color || undefined };
  const member = members?.find((entry) => entry.user.id === id)?.user;
  if (!member) return undefined;
  return { id, name: member.name ?? "", email: member.email ?? "", photo: member.profile_photo_path ?? undefined, color: member.color_icon_enterprise?.color ?? undefined };
}

/** "@" and the name, with the person's card on hover when the person is known. */
export function PersonMention({ userId, attributes, children }: { userId: number; attributes: Record<string, unknown>; children?: React.ReactNode }) {
  const person = useMentionedPerson(userId);
  const mention = (
    <span {...attributes} data-kind="person-mention" data-user-id={userId} className="font-semibold text-[var(--color-vorn)] before:content-['@']">
      {children}
    </span>
  );
  if (!person) return mention;
  return (
    <HoverCard openDelay={200} closeDelay={100}>
      <HoverCardTrigger asChild>{mention}</HoverCardTrigger>
      <HoverCardContent data-slot="person-hover-card" data-user-id={person.id} contentEditable={false}>
        <div className="flex items-center gap-3">
          <UserAvatar user={{ name: person.name, profile_picture: person.photo }} color={person.color} size="md" disableTooltip skipIdentityLookup />
          <div className="min-w-0">
            <p className="truncate text-sm font-semibold">{person.name}</p>
            {person.email && <p className="truncate text-xs text-muted-foreground">{person.email}</p>}
          </div>
        </div>
      </HoverCardContent>
    </HoverCard>
  );
}
