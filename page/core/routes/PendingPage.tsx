import { useMemo, type ComponentType } from "react";
import { Outlet, useLocation, useParams } from "react-router";

const made = new Map<string, ComponentType>();

/** A page that is not built yet: it names itself and shows its matched child, so routes can be followed through it. */
export function pendingPageFor(name: string): ComponentType {
  let page = made.get(name);
  if (!page) {
    page = function Pending() {
      const params = useParams();
      const { pathname } = useLocation();
      const shown = useMemo(() => Object.entries(params).filter(([key]) => key !== "*"), [params]);
      return (
        <section data-page={name} className="flex flex-col gap-2 p-6">
          <h1 className="text-lg font-semibold text-foreground">{name}</h1>
          <p className="text-sm text-muted-foreground">{pathname}</p>
          {shown.length > 0 && (
            <dl className="grid grid-cols-[auto_1fr] gap-x-3 text-sm text-muted-foreground">
              {shown.map(([key, value]) => (
                <div key={key} className="contents">
                  <dt className="font-medium">{key}</dt>
                  <dd>{value}</dd>
                </div>
              ))}
            </dl>
          )}
          <Outlet />
        </section>
      );
    };
    made.set(name, page);
  }
  return page;
}
