import { cn } from "../../core/ui";
import { initialOf } from "../model/connection-rules";

/** A company's picture, or the first letter of its name in upper case. */
export function CompanyMark({ name, photo, className }: { name: string; photo: string | null | undefined; className?: string }) {
  return (
    <span className={cn("flex size-11 shrink-0 items-center justify-center overflow-hidden rounded-xl bg-muted font-semibold text-foreground", className)}>
      {photo ? <img src={photo} alt="" className="size-full object-cover" /> : initialOf(name)}
    </span>
  );
}
