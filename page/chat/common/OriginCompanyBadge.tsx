import { safeImageSrc } from "../../core/links";

export interface OriginCompany {
  name?: string | null;
  photo?: string | null;
  color?: string | null;
}

/** The small mark of a connected company beside a person or chat of that company. */
export function OriginCompanyBadge({ company }: { company: OriginCompany | null }) {
  const name = company?.name ?? "";
  const photo = safeImageSrc(company?.photo);
  return (
    <span data-slot="origin-company-badge" title={name} className="inline-flex shrink-0 items-center gap-1 rounded-full border px-1.5 py-0.5 text-[10px] font-medium text-muted-foreground">
      {photo ? (
        <img src={photo} alt="" className="size-3 rounded-full object-cover" />
      ) : (
        <span className="size-2 rounded-full" style={{ background: company?.color ?? "#9ca3af" }} />
      )}
      <span className="max-w-24 truncate">{name}</span>
    </span>
  );
}
