import { Area, AreaChart, CartesianGrid, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import type { SignupPoint } from "./dashboard-api";
import { shownDay } from "./period";

const COLOR = "#a855f7";
const TICK = { fill: "#a1a1aa", fontSize: 11 };

/** Sign-ups per day as a smooth area. */
export function SignupsChart({ series }: { series: SignupPoint[] }) {
  return (
    <ResponsiveContainer width="100%" height="100%">
      <AreaChart data={series} margin={{ top: 8, right: 12, left: -18, bottom: 0 }}>
        <defs>
          <linearGradient id="signups-fill" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor={COLOR} stopOpacity={0.35} />
            <stop offset="100%" stopColor={COLOR} stopOpacity={0} />
          </linearGradient>
        </defs>
        <CartesianGrid vertical={false} strokeDasharray="3 3" stroke="rgb(255 255 255 / 0.06)" />
        <XAxis dataKey="date" tickFormatter={(day: string) => shownDay(day, "dd/MM")} minTickGap={28} axisLine={false} tickLine={false} tick={TICK} />
        <YAxis width={32} allowDecimals={false} axisLine={false} tickLine={false} tick={TICK} />
        <Tooltip
          cursor={{ stroke: COLOR, strokeOpacity: 0.3 }}
          contentStyle={{ background: "#1c1c1f", border: "1px solid rgb(255 255 255 / 0.08)", borderRadius: 8, color: "#e5e5e5", fontSize: 12 }}
          labelStyle={{ color: "#e5e5e5" }}
          itemStyle={{ color: "#e5e5e5" }}
          labelFormatter={(day) => shownDay(String(day))}
          formatter={(value) => [value, "Cadastros"]}
        />
        <Area type="monotone" dataKey="count" stroke={COLOR} strokeWidth={2} fill="url(#signups-fill)" dot={false} activeDot={{ r: 4 }} isAnimationActive={false} />
      </AreaChart>
    </ResponsiveContainer>
  );
}
